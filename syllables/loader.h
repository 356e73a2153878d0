// Loading: the current NAME.GRA becomes the backup NAME.BAK, which is then
// read into a RuleGraph.
#pragma once

#include <optional>
#include <string>

#include "common/filesystem.h"
#include "common/reader.h"
#include "common/writer.h"
#include "syllables/rule_graph.h"

namespace syllables {

/// Reads a compiled grammar. A file that ends inside a rule, or holds no
/// rule, gives one console line; what was read up to its end is kept.
/// With `parts` above 1 and an input of known size, the input is split
/// into that many parts read by threads of their own, with the same
/// result.
RuleGraph ReadGrammar(common::Reader& input, common::Writer& console, size_t parts = 1);

/// Renames BASE.GRA to BASE.BAK (replacing an older backup in one step, so
/// that it stays when BASE.GRA is missing) and reads the backup. Writes
/// "Diskfehler" and gives nullopt when the rename or the opening fails.
/// A large grammar is read in parts, one thread each (see ThreadsFor).
std::optional<RuleGraph> LoadGrammar(const std::string& base, common::FileSystem& fs,
                                     common::Writer& console);

}  // namespace syllables
