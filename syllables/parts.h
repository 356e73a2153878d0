// Reading a large grammar in parts at the same time: the file is split at
// even offsets, and a thread per part walks it from the first place where
// a rule seems to begin. The walk before a part checks that guess when it
// gets there (see Walk); where the guess was wrong, it reads on itself.
// The rules of the parts whose walks met are then joined in order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/reader.h"
#include "common/writer.h"
#include "syllables/rule_graph.h"

namespace syllables {

/// Reads the grammar of `size` bytes from `input` in `count` parts, with
/// the result of one walk over the whole (see ReadGrammar). The parts
/// after the first are read through Reader::PartFrom; when fewer can be
/// had, the file is read in fewer. One part is one walk over the input,
/// whatever `size` says, with no thread of its own.
RuleGraph ReadInParts(common::Reader& input, uint64_t size, size_t count, common::Writer& console);

}  // namespace syllables
