// Loading: the current NAME.GRA becomes the backup NAME.BAK, and its text
// is read into a RuleGraph.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "common/filesystem.h"
#include "common/reader.h"
#include "common/writer.h"
#include "syllables/backup.h"
#include "syllables/rule_graph.h"

namespace syllables {

/// Reads a compiled grammar. A file that ends inside a rule, or holds no
/// rule, gives one console line; what was read up to its end is kept.
/// With `parts` above 1 and an input of known size, the input is split
/// into that many parts read by threads of their own, with the same
/// result.
RuleGraph ReadGrammar(common::Reader& input, common::Writer& console, size_t parts = 1);

/// A grammar read while it became the backup.
struct LoadedGrammar {
  RuleGraph graph;
  /// The rename of BASE.GRA to BASE.BAK; for a large grammar it may still
  /// go on, and the backup may be read only once it worked.
  std::unique_ptr<BackupRename> backup;
};

/// Opens BASE.GRA, renames it to BASE.BAK and reads it from the open file;
/// what the reading has to say goes to `notes`. A large grammar is read in
/// parts, one thread each (see ThreadsFor), and renamed beside the reading.
/// Writes "Diskfehler" to `console` and gives nullopt when BASE.GRA cannot
/// be opened, or when the rename is over at once and failed.
std::optional<LoadedGrammar> LoadGrammar(const std::string& base, common::FileSystem& fs,
                                         common::Writer& console, common::Writer& notes);

}  // namespace syllables
