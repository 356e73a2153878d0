// SPDX-License-Identifier: MIT
// The compiled grammar as the translator writes it: the numbering of rules
// and the layout of the file, from the fixed start rule to the pieces of a
// rule's lines.
#pragma once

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

/// Writes the line that ends a rule: "#".
inline void WriteRuleEnd(common::Writer& out) {
  out.Write("#");
  out.EndLine();
}

// The pieces of a rule's lines put into a buffer of the second pass's own.
// A piece's text is a token: 16 bytes from its first character can be
// read, whatever its length, and each Put may write up to 16 bytes past
// what it puts.

/// The bytes behind what a Put puts that it may write over.
inline constexpr size_t kPutSlack = 16;

/// Puts a token's text in copies of 16 bytes: one for most tokens.
inline char* PutText(char* to, std::string_view text) {
  std::memcpy(to, text.data(), 16);
  for (size_t i = 16; i < text.size(); i += 16) std::memcpy(to + i, text.data() + i, 16);
  return to + text.size();
}

/// Puts a rule number in its columns and a blank: in front of a rule, and
/// as a reference item.
inline char* PutRuleNumberItem(char* to, int number) {
  to = PutRuleNumber(to, number);
  *to++ = ' ';
  return to;
}

/// Puts the head of a rule: the rule number, a blank, the name whole and a
/// blank. The first alternative goes on on that line.
inline char* PutRuleHead(char* to, int number, std::string_view name) {
  to = PutText(PutRuleNumberItem(to, number), name);
  *to++ = ' ';
  return to;
}

/// Puts the beginning of the line of a second or later alternative: as many
/// blanks as the head of the rule is wide, for a name of `name_length`
/// characters (at most 130).
inline char* PutAlternativeIndent(char* to, size_t name_length) {
  const size_t width = RuleHeadWidth(name_length);
  static constexpr char kBlanks[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                       ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  for (size_t i = 0; i < width; i += sizeof kBlanks) std::memcpy(to + i, kBlanks, sizeof kBlanks);
  return to + width;
}

/// Puts a condition item: "(", a blank, the condition text (the source
/// token without its "(") and a blank.
inline char* PutCondition(char* to, std::string_view text) {
  to[0] = '(';
  to[1] = ' ';
  to = PutText(to + 2, text);
  *to++ = ' ';
  return to;
}

/// Puts an item that is copied unchanged, a token that begins with ":",
/// and a blank.
inline char* PutCopiedItem(char* to, std::string_view token) {
  to = PutText(to, token);
  *to++ = ' ';
  return to;
}

/// Puts one of the five data tokens after a terminal's word: a blank and
/// the token. The line ends after the fifth.
inline char* PutWordData(char* to, std::string_view token) {
  *to++ = ' ';
  return PutText(to, token);
}

/// Puts the beginning of a colon closing: the colon and the alternative's
/// two syllable fields, each followed by a blank, both 0. The first data
/// token and a line end follow, then the second data token alone on a line.
inline char* PutColonOpening(char* to) {
  std::memcpy(to, ": 0 0 ", 6);
  return to + 6;
}

/// Puts a line end.
inline char* PutLineEnd(char* to) {
  to[0] = '\r';
  to[1] = '\n';
  return to + 2;
}

/// Puts the line that ends a rule: "#".
inline char* PutRuleEnd(char* to) {
  *to++ = '#';
  return PutLineEnd(to);
}

}  // namespace translator
