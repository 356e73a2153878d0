// SPDX-License-Identifier: MIT
// The compiled grammar as the translator writes it: the numbering of rules,
// the fixed start rule, and the columns of rule numbers and word labels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/decimal.h"
#include "common/writer.h"
#include "translator/vocabulary.h"

namespace translator {

/// The number of the start rule SATZ, and of every reference to a name that
/// is neither a source rule nor a word class.
inline constexpr int kStartRuleNumber = 1;

/// The number of word class c (1..8), in the order of kWordClasses: the
/// numbers after the start rule's, 2..9.
constexpr int WordClassRuleNumber(int c) { return kStartRuleNumber + c; }

/// The number of the k-th rule of the source: the numbers after the word
/// classes', 10 for the first.
constexpr int SourceRuleNumber(int k) {
  return WordClassRuleNumber(static_cast<int>(kWordClasses.size())) + k;
}

/// The columns of a rule number in front of a rule and as a reference.
inline constexpr size_t kRuleNumberColumns = 4;

/// The most characters that PutRuleNumber writes.
inline constexpr size_t kMaxRuleNumberLength = common::kMaxDecimalLength;

/// Puts a rule number right-aligned in 4 columns (wider numbers take the
/// room they need); returns the end.
inline char* PutRuleNumber(char* to, int number) {
  return common::PutDecimal(to, number, kRuleNumberColumns);
}

/// The characters of a word label.
inline constexpr size_t kWordLabelLength = 6;

/// Puts the word label of the `label`-th marked word of a run: "%%" and
/// the last four digits of the count, "%%0001" for the first, "%%0000" for
/// the 10000th and every further multiple of 10000; returns the end.
inline char* PutWordLabel(char* to, uint64_t label) {
  to[0] = '%';
  to[1] = '%';
  return common::PutDecimal(to + 2, static_cast<long long>(label % 10000), 4, '0');
}

/// Writes the three fixed lines of the start rule, whose one alternative
/// leads to the first source rule.
void WriteStartRule(common::Writer& out);

}  // namespace translator
