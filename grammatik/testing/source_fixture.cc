// SPDX-License-Identifier: MIT
#include "grammatik/testing/source_fixture.h"

#include <cstdint>

#include "common/charset.h"
#include "translator/compiled_grammar.h"
#include "translator/rule_table.h"
#include "translator/vocabulary.h"

namespace grammatik::testing {
namespace {

using translator::SourceSpan;

// Collects rules and alternatives as plain strings and later writes the source text and its
// SourceGrammar in one pass, so that the spans are offsets into the text as it grows. Rule and
// Alternative only store; Text and Grammar each run BuildInto anew and keep one of its two
// results. Names are compared through Key, which cuts them to the length limit before it changes
// case, so names that differ only beyond the limit count as one.
std::string Key(std::string_view name) {
  return common::UpcaseUmlaut(name.substr(0, translator::kMaxRuleNameLength));
}

// The offset is taken before the token is added, so it points at the token's first byte.
SourceSpan Append(std::string& text, std::string_view token) {
  const SourceSpan span{text.size(), static_cast<uint32_t>(token.size())};
  text += token;
  return span;
}

}  // namespace

SourceFixture& SourceFixture::Rule(std::string_view name) {
  rules_.push_back({std::string(name), {}});
  return *this;
}

// Rule must have been called before, since back() needs a rule to add to.
SourceFixture& SourceFixture::Alternative(const std::vector<std::string>& items) {
  rules_.back().alternatives.push_back({items});
  return *this;
}

std::string SourceFixture::Text() const {
  std::string text;
  (void)BuildInto(text);
  return text;
}

translator::SourceGrammar SourceFixture::Grammar() const {
  std::string text;
  return BuildInto(text);
}

translator::SourceGrammar SourceFixture::BuildInto(std::string& text) const {
  translator::SourceGrammar g;
  for (size_t k = 0; k < rules_.size(); ++k) {
    const FixtureRule& rule = rules_[k];
    translator::SourceRule r;
    r.name = Append(text, rule.name);
    text += "\r\n";
    r.number = static_cast<int16_t>(translator::SourceRuleNumber(static_cast<int>(k) + 1));
    // The search stops at the first match: a third rule of the same name points to the first one,
    // not to the second.
    for (size_t j = 0; j < k; ++j)
      if (Key(rules_[j].name) == Key(rule.name)) {
        r.same_as = static_cast<int16_t>(translator::SourceRuleNumber(static_cast<int>(j) + 1));
        break;
      }
    // Alternatives, items and data lie in flat lists shared by the whole grammar, so the start
    // index must be taken before this rule adds its own.
    r.first_alternative = static_cast<uint32_t>(g.alternatives.size());
    for (const Alt& alt : rule.alternatives) {
      translator::SourceAlternative a;
      a.first_item = static_cast<uint32_t>(g.items.size());
      text += "   ";
      a.span.offset = text.size();
      bool terminal = false;
      uint32_t item_count = 0;
      for (size_t at = 0; at < alt.items.size(); ++at) {
        const std::string& token = alt.items[at];
        translator::SourceItem item;
        item.span = Append(text, token);
        text += ' ';
        ++item_count;
        if (token[0] == '_') {
          item.kind = translator::ItemKind::kTerminal;
          terminal = true;
          item.first_data = static_cast<uint32_t>(g.data.size());
          std::vector<std::string_view> data{"1", "2", "0", "0", "0"};
          // Given tokens replace the default data from the front: "_X", "3" yields 3 0 0 0 0. The
          // inner loop moves at past them, so they do not become items and are not counted in
          // item_count.
          if (at + 1 < alt.items.size()) {
            data.assign(5, "0");
            for (size_t d = 0; at + 1 < alt.items.size() && d < 5; ++d) data[d] = alt.items[++at];
          }
          for (std::string_view token_text : data) {
            g.data.push_back(Append(text, token_text));
            text += ' ';
          }
          item.data_count = 5;
        } else if (token[0] == '(') {
          item.kind = translator::ItemKind::kCondition;
        } else if (token[0] == ':') {
          item.kind = translator::ItemKind::kCopied;
        } else {
          item.kind = translator::ItemKind::kReference;
          // A name that is found nowhere keeps this number; defined tells it apart from a real
          // reference to the start rule.
          item.number = translator::kStartRuleNumber;
          bool found = false;
          // Source rules are searched before the word classes, so a source rule that bears the
          // name of a class wins.
          for (size_t j = 0; j < rules_.size() && !found; ++j)
            if (Key(rules_[j].name) == Key(token)) {
              item.number = static_cast<int16_t>(translator::SourceRuleNumber(static_cast<int>(j) + 1));
              found = true;
            }
          for (size_t c = 0; c < translator::kWordClasses.size() && !found; ++c)
            if (translator::kWordClasses[c] == Key(token)) {
              item.number = static_cast<int16_t>(translator::WordClassRuleNumber(static_cast<int>(c) + 1));
              found = true;
            }
          item.defined = found;
        }
        g.items.push_back(item);
      }
      a.item_count = item_count;
      if (!terminal) {
        a.colon = Append(text, ":");
        text += ' ';
        a.first_colon_data = static_cast<uint32_t>(g.data.size());
        g.data.push_back(Append(text, "0"));
        text += ' ';
        // The bar is stored as a data token too, hence a count of two.
        g.data.push_back(Append(text, "|"));
        a.colon_data_count = 2;
      }
      // The blank after a word's last data token must go before the length is taken, or the span
      // would reach past the token.
      if (text.back() == ' ') text.pop_back();
      a.span.length = static_cast<uint32_t>(text.size() - a.span.offset);
      text += "\r\n";
      g.alternatives.push_back(a);
    }
    r.alternative_count = static_cast<uint32_t>(rule.alternatives.size());
    r.end = Append(text, "#");
    text += "\r\n";
    g.rules.push_back(r);
  }
  return g;
}

}  // namespace grammatik::testing
