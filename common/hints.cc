// SPDX-License-Identifier: MIT
#include "common/hints.h"

#include "common/charset.h"
#include "common/utf8.h"

namespace common {
namespace {

// Reads the tokens of a compiled grammar one after the other.
class Tokens {
 public:
  explicit Tokens(std::string_view text) : text_(text) {}

  // The next token; nullopt at the end, also for a token that reaches the
  // end of the text and so may be cut off.
  std::optional<std::string_view> Next() {
    while (pos_ < text_.size() && !IsTokenChar(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    size_t start = pos_;
    while (pos_ < text_.size() && IsTokenChar(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    if (pos_ == text_.size()) return std::nullopt;
    return text_.substr(start, pos_ - start);
  }

  // Passes over `n` tokens; false when the text ends first.
  bool Skip(int n) {
    for (int i = 0; i < n; ++i) {
      if (!Next()) return false;
    }
    return true;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// True when `token` is a decimal number, perhaps with a "+" in front, of
// the positive value `value`.
bool ReadsAs(std::string_view token, int value) {
  if (!token.empty() && token[0] == '+') token.remove_prefix(1);
  if (token.empty()) return false;
  long long n = 0;
  for (char c : token) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
    if (n > value) return false;
  }
  return n == value;
}

}  // namespace

bool LooksLikeUtf8(std::string_view text) { return FirstUtf8Sequence(text).has_value(); }

std::optional<MisnumberedRule> FirstMisnumberedRule(std::string_view text) {
  // The reading rules of silben: a rule is its number, its name and its
  // alternatives up to "#"; an alternative that begins with a digit is a
  // sequence of tokens up to ":" and four more, any other a word and five
  // tokens.
  Tokens tokens(text);
  int position = 0;
  for (std::optional<std::string_view> t = tokens.Next(); t; t = tokens.Next()) {
    ++position;
    if (!ReadsAs(*t, position)) return MisnumberedRule{position, std::string(*t)};
    if (!tokens.Next()) return std::nullopt;  // the name
    t = tokens.Next();
    for (;;) {
      if (!t) return std::nullopt;
      if ((*t)[0] >= '0' && (*t)[0] <= '9') {
        while (t && *t != ":") t = tokens.Next();
        if (!t || !tokens.Skip(4)) return std::nullopt;
      } else if (!tokens.Skip(5)) {
        return std::nullopt;
      }
      t = tokens.Next();
      if (!t) return std::nullopt;
      if (*t == "#") break;
    }
  }
  return std::nullopt;
}

std::vector<std::string> SourceHints(const std::string& name, std::string_view text) {
  std::vector<std::string> lines;
  if (LooksLikeUtf8(text)) {
    lines.push_back("Hinweis: " + name + " scheint UTF-8 zu sein; umwandeln mit iconv -f UTF-8 -t CP437");
  }
  return lines;
}

std::vector<std::string> GrammarHints(const std::string& name, std::string_view text) {
  std::vector<std::string> lines;
  std::optional<MisnumberedRule> rule = FirstMisnumberedRule(text);
  if (!rule) return lines;
  std::string line = "Hinweis: in " + name + " traegt die Regel an Stelle " +
                     std::to_string(rule->position) + " die Nummer " + rule->number;
  if (rule->position == 2 && rule->number == "10") {
    line += ": die Wortklassen fehlen (wortklassen-einfuegen), die Silbenzahlen zaehlen falsche Regeln";
  } else {
    line += "; silben zaehlt nach der Stelle, die Silbenzahlen zaehlen falsche Regeln";
  }
  lines.push_back(line);
  return lines;
}

}  // namespace common
