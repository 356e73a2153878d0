// SPDX-License-Identifier: MIT
// Plain readings of the translator's rules, for tests and fuzzers to hold
// the product's code against: the token reader a byte at a time over the
// whole text, the rule names that the first pass collects, the first pass
// reading every token, and the resolution of a reference by searching the
// names and the word classes in order.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/charset.h"
#include "common/reader.h"
#include "common/writer.h"
#include "translator/rule_table.h"
#include "translator/token_reader.h"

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

/// Stores `name` after `rule_names` as the rule table keeps a rule: its
/// first 20 characters, and nothing once 2000 names are stored. False when
/// nothing was stored.
bool ReferenceAddRule(std::vector<std::string>& rule_names, std::string_view name);

/// The rule names of `source` as the first pass collects them, read with
/// ReferenceReader: each rule is its name and every token up to and
/// including the first "#", and the source ends where AtEnd says so before
/// a name, or where no token is left.
std::vector<std::string> ReferenceRuleNames(const std::string& source);

/// The first pass read token by token: CollectRules with every token of a
/// rule body read through NextToken and checked.
void ReferenceCollectRules(std::optional<common::Reader> file, common::Writer& console,
                           RuleTable& rules);

/// The number that a reference to `name` resolves to when `rule_names` are
/// the names stored for the source's rules in order: the first of them
/// equal to `name` gives its rule's number, else the word class of that
/// name gives the class's; a name found in neither gives the start rule's.
int ReferenceRuleNumber(const std::vector<std::string>& rule_names, std::string_view name);

}  // namespace translator::testing
