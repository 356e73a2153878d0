// SPDX-License-Identifier: MIT
// Grammar sources of a few rules, made from a seed, for the properties of
// the check and the pipeline: references, word classes, conditions, words
// with their counts, comments, and on request the faults the check knows.
#pragma once

#include <cstdint>
#include <string>

namespace grammatik::testing {

/// A grammar source of two to eleven rules, with CR LF line ends, the same
/// for the same seed. With `faults`, some of the faults the check knows are
/// put in here and there.
std::string GenerateGrammar(uint64_t seed, bool faults);

}  // namespace grammatik::testing
