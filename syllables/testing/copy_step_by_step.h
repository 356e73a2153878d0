// SPDX-License-Identifier: MIT
// Test support, not part of silben: the rewrite done the plain way, token
// by token with a scanner in copy mode, as the yardstick of CopyWithBounds
// for the unit tests and the fuzzer.
#pragma once

#include <string>

#include "syllables/rule_graph.h"

namespace syllables::testing {

/// The rewrite as a walk over the file with the scanner in copy mode, every
/// token echoed or replaced, in step with the loader's walk: the reference
/// for CopyWithBounds, which copies the spans between the loader's places.
std::string CopyStepByStep(const std::string& text, const RuleGraph& g);

}  // namespace syllables::testing
