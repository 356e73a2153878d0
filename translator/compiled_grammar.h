// SPDX-License-Identifier: MIT
// The compiled grammar as the translator writes it: the numbering of rules
// and the layout of the file, from the fixed start rule to the pieces of a
// rule's lines.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "common/decimal.h"
#include "common/writer.h"
#include "translator/vocabulary.h"

namespace translator {

/// The number of the start rule SATZ, and of every reference to a name that
/// is neither a source rule nor a word class.
inline constexpr int kStartRuleNumber = 1;

/// The name of the start rule.
inline constexpr std::string_view kStartRuleName = "SATZ";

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

/// The numbers whose text the tables below hold: those of 4 digits at most.
inline constexpr int kTabledNumbers = 10000;

/// The four characters of `digits` (0..9999) in decimal, right-aligned
/// behind `fill`.
constexpr std::array<char, 4> FourColumns(int digits, char fill) {
  std::array<char, 4> text{fill, fill, fill, fill};
  size_t at = 4;
  do {
    text[--at] = static_cast<char>('0' + digits % 10);
    digits /= 10;
  } while (digits != 0);
  return text;
}

/// Per number 0..9999: its text right-aligned in 4 columns behind blanks,
/// as a rule number stands.
inline constexpr std::array<std::array<char, 4>, kTabledNumbers> kRuleNumberText = [] {
  std::array<std::array<char, 4>, kTabledNumbers> t{};
  for (int n = 0; n < kTabledNumbers; ++n) t[static_cast<size_t>(n)] = FourColumns(n, ' ');
  return t;
}();

/// Per number 0..9999: its four digits with leading zeros, as a word label
/// shows them.
inline constexpr std::array<std::array<char, 4>, kTabledNumbers> kLabelDigits = [] {
  std::array<std::array<char, 4>, kTabledNumbers> t{};
  for (int n = 0; n < kTabledNumbers; ++n) t[static_cast<size_t>(n)] = FourColumns(n, '0');
  return t;
}();

/// Puts a rule number right-aligned in 4 columns (wider numbers take the
/// room they need); returns the end.
inline char* PutRuleNumber(char* to, int number) {
  if (number >= 0 && number < kTabledNumbers) {
    std::memcpy(to, kRuleNumberText[static_cast<size_t>(number)].data(), kRuleNumberColumns);
    return to + kRuleNumberColumns;
  }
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
  std::memcpy(to + 2, kLabelDigits[label % kTabledNumbers].data(), 4);
  return to + kWordLabelLength;
}

/// How the line of rule `number` (0..9999) begins: the number
/// right-aligned in its columns and a blank, "   2 " for rule 2.
constexpr std::array<char, kRuleNumberColumns + 1> RuleLineStart(int number) {
  std::array<char, kRuleNumberColumns + 1> start{};
  start.fill(' ');
  const std::array<char, kRuleNumberColumns>& digits = kRuleNumberText[static_cast<size_t>(number)];
  std::copy(digits.begin(), digits.end(), start.begin());
  return start;
}

/// How the first line of a compiled grammar begins: the head of the start
/// rule, "   1 SATZ ".
inline constexpr std::array<char, kRuleNumberColumns + 1 + kStartRuleName.size() + 1> kStartRuleHead = [] {
  std::array<char, kRuleNumberColumns + 1 + kStartRuleName.size() + 1> head{};
  const auto number = RuleLineStart(kStartRuleNumber);
  size_t at = 0;
  for (char c : number) head[at++] = c;
  for (char c : kStartRuleName) head[at++] = c;
  head[at] = ' ';
  return head;
}();

/// The head of the start rule as text.
constexpr std::string_view StartRuleHead() { return {kStartRuleHead.data(), kStartRuleHead.size()}; }

/// The width of the head "NNNN NAME " of a rule whose name has
/// `name_length` characters: the rule number's columns, a blank, the name
/// and a blank. The first item of every alternative stands right after it.
constexpr size_t RuleHeadWidth(size_t name_length) {
  return kRuleNumberColumns + 1 + name_length + 1;
}

/// Writes the three fixed lines of the start rule, whose one alternative
/// leads to the first source rule.
void WriteStartRule(common::Writer& out);

/// Writes a rule number in its columns and a blank: in front of a rule, and
/// as a reference item.
inline void WriteRuleNumber(common::Writer& out, int number) {
  char* const start = out.Reserve(kMaxRuleNumberLength + 1);
  char* end = PutRuleNumber(start, number);
  *end++ = ' ';
  out.Commit(static_cast<size_t>(end - start));
}

/// Begins the first line of a rule with its head: the rule number, a blank,
/// the name whole and a blank. The first alternative goes on on that line.
inline void WriteRuleHead(common::Writer& out, int number, std::string_view name) {
  WriteRuleNumber(out, number);
  out.Write(name);
  out.Put(' ');
}

/// Begins the line of a second or later alternative: as many blanks as the
/// head of the rule is wide, for a name of `name_length` characters (at
/// most 130).
inline void WriteAlternativeIndent(common::Writer& out, size_t name_length) {
  const size_t width = RuleHeadWidth(name_length);
  std::memset(out.Reserve(width), ' ', width);
  out.Commit(width);
}

/// Writes a condition item: "(", a blank, the condition text (the source
/// token without its "(") and a blank.
inline void WriteCondition(common::Writer& out, std::string_view text) {
  out.Write("( ");
  out.Write(text);
  out.Put(' ');
}

/// Writes an item that is copied unchanged, a token that begins with ":",
/// and a blank.
inline void WriteCopiedItem(common::Writer& out, std::string_view token) {
  out.Write(token);
  out.Put(' ');
}

/// Writes the word label of the `label`-th marked word of the run, which
/// stands right in front of the word.
inline void WriteWordLabel(common::Writer& out, uint64_t label) {
  char* const start = out.Reserve(kWordLabelLength);
  out.Commit(static_cast<size_t>(PutWordLabel(start, label) - start));
}

/// Writes one of the five data tokens after a terminal's word: a blank and
/// the token. The line ends after the fifth.
inline void WriteWordData(common::Writer& out, std::string_view token) {
  out.Put(' ');
  out.Write(token);
}

/// Begins a colon closing: the colon and the alternative's two syllable
/// fields, each followed by a blank, both 0. The first data token and a line
/// end follow, then the second data token alone on a line.
inline void BeginColonClosing(common::Writer& out) { out.Write(": 0 0 "); }

/// Writes the line that ends a rule: "#".
inline void WriteRuleEnd(common::Writer& out) {
  out.Write("#");
  out.EndLine();
}

}  // namespace translator
