// SPDX-License-Identifier: MIT
// Test support of the sentence preview: word classes made by hand, small
// enough that every sentence of a test grammar can be listed.
#pragma once

#include "grammatik/sentence_grammar.h"

namespace grammatik::testing {

/// Eight word classes with the names the source uses: class c has the
/// words W<c>A (1 syllable) and W<c>B (2 syllables), VERB (class 5) only
/// GEHT (1).
WordClasses SmallWordClasses();

}  // namespace grammatik::testing
