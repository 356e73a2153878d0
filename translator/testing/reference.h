// SPDX-License-Identifier: MIT
// Plain readings of the translator's rules, for tests and fuzzers to hold
// the product's code against: the token reader a byte at a time over the
// whole text, and the resolution of a reference by searching the tables in
// order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "common/charset.h"
#include "translator/compiled_grammar.h"
#include "translator/rule_table.h"
#include "translator/token_reader.h"
#include "translator/vocabulary.h"

namespace translator::testing {

/// NextToken and AtEndOfSource over a text in memory, a byte at a time.
struct ReferenceReader {
  explicit ReferenceReader(std::string text) : data(std::move(text)) { look_ahead = Read(); }

  /// The next byte, or -1 past the end.
  int Read() { return at < data.size() ? static_cast<unsigned char>(data[at++]) : -1; }
  static bool IsToken(int c) {
    return c >= 0 && common::IsTokenChar(static_cast<unsigned char>(c));
  }

  /// The next token into `*token`; false when the text has none left.
  bool Next(std::string* token) {
    ++calls;
    int c = look_ahead;
    while (!IsToken(c)) {
      if (c < 0) return false;
      if (c == '{') {
        do c = Read(); while (c != '}' && c >= 0);
        if (c < 0) {
          look_ahead = c;
          return false;
        }
      }
      c = Read();
    }
    std::string text;
    for (; IsToken(c); c = Read())
      if (text.size() < kMaxTokenLength) text.push_back(static_cast<char>(c));
    look_ahead = c;
    *token = common::UpcaseUmlaut(text);
    return true;
  }

  bool AtEnd() {
    if (IsToken(look_ahead)) return false;
    for (;; ++at) {
      if (at == data.size() || data[at] == common::kDosEof) return true;
      if (static_cast<unsigned char>(data[at]) > 32) return false;
    }
  }

  std::string data;
  /// The position of the next byte to read.
  size_t at = 0;
  int look_ahead;
  /// How often Next was called.
  int calls = 0;
};

/// The number k of the first of the table's entries 1..count equal to
/// `name`, 0 for none.
inline int ReferenceFindRule(const RuleTable& rules, std::string_view name) {
  for (int k = 1; k <= rules.count; ++k)
    if (rules.names[static_cast<size_t>(k - 1)].view() == name) return k;
  return 0;
}

/// The class number c (1..8) of a word class name, 0 for any other name.
inline int ReferenceFindWordClass(std::string_view name) {
  for (size_t c = 1; c <= kWordClasses.size(); ++c)
    if (kWordClasses[c - 1] == name) return static_cast<int>(c);
  return 0;
}

/// The number that a reference to `name` resolves to: the first source rule
/// of that name, else its word class; 0 when it names neither.
inline int ReferenceRuleNumber(const RuleTable& rules, std::string_view name) {
  if (int k = ReferenceFindRule(rules, name); k != 0) return SourceRuleNumber(k);
  if (int c = ReferenceFindWordClass(name); c != 0) return WordClassRuleNumber(c);
  return 0;
}

}  // namespace translator::testing
