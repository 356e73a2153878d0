// The annotated rewrite: NAME.BAK copied byte for byte to a new NAME.GRA,
// with the two numbers after the ":" of every sequence alternative replaced
// by its computed bounds.
#pragma once

#include <string>

#include "common/filesystem.h"
#include "common/reader.h"
#include "common/writer.h"
#include "syllables/rule_graph.h"
#include "syllables/threads.h"

namespace syllables {

/// Copies the grammar from `input` to `output` with the bounds of `g`: the
/// file as the scanner in copy mode reproduces it (up to a ^Z, tokens cut
/// at 255 characters), with the old min and max of every sequence
/// alternative replaced. Between the places that the loader recorded the
/// bytes are copied as they are. With `threads` above 1 and an input that
/// can be read in parts (see Reader::PartFrom), pieces of the file of about
/// `piece_size` bytes are rewritten by that many threads at the same time,
/// with the same output.
void CopyWithBounds(common::Reader& input, common::Writer& output, const RuleGraph& g,
                    size_t threads = 1, uint64_t piece_size = kPieceSize);

/// The names tried, in order, for the new grammar while it is written: in
/// the folder of BASE.GRA, created only where no file of that name exists.
std::string TemporaryName(const std::string& base, int attempt);
inline constexpr int kTemporaryNameAttempts = 10;

/// Writes BASE.GRA from BASE.BAK. The new grammar is written under a
/// temporary name and renamed to BASE.GRA only when it is complete and
/// closed; after any failure the temporary file is removed (and a RunError
/// passed on), so that BASE.GRA is either complete or absent. Writes
/// "Diskfehler" when BASE.BAK cannot be opened or no file can be created.
void RewriteGrammar(const std::string& base, const RuleGraph& g, common::FileSystem& fs,
                    common::Writer& console);

}  // namespace syllables
