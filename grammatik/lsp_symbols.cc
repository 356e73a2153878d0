// SPDX-License-Identifier: MIT
#include "grammatik/lsp_symbols.h"

#include "common/console.h"
#include "grammatik/lsp_lookup.h"

namespace grammatik {
namespace {

// Turns the analysed grammar into the symbol tree that a client asks for: one function symbol per
// rule, with one enum-member child per alternative. DocumentSymbols walks the rules in stored
// order and takes each rule's run of the shared alternatives array. AlternativeText labels each
// child by flattening its source bytes to a single UTF-8 line.
constexpr int kSymbolFunction = 12;
constexpr int kSymbolEnumMember = 22;
constexpr size_t kMostShown = 60;

}  // namespace

std::string AlternativeText(const FeatureContext& c, size_t alternative) {
  const translator::SourceAlternative& alt = c.analysis.grammar.alternatives[alternative];
  std::string text;
  bool blank = false;
  size_t shown = 0;
  for (char ch : translator::SpanText(c.analysis.text.bytes, alt.span)) {
    const unsigned char u = static_cast<unsigned char>(ch);
    if (u <= ' ') {
      // A blank is only noted here and written before the next visible byte, so a run gives one
      // space and leading or trailing blanks give none.
      blank = !text.empty();
      continue;
    }
    if (shown == kMostShown) {
      text += " ...";
      break;
    }
    if (blank) {
      text.push_back(' ');
      ++shown;
      blank = false;
    }
    text.push_back(ch);
    ++shown;
  }
  return common::Cp437ToUtf8(text);
}

Json DocumentSymbols(const FeatureContext& c, const Json&) {
  const translator::SourceGrammar& g = c.analysis.grammar;
  Json symbols = Json::array();
  for (const translator::SourceRule& rule : g.rules) {
    Json children = Json::array();
    uint64_t end = rule.name.offset + rule.name.length;
    for (size_t a = rule.first_alternative; a < rule.first_alternative + rule.alternative_count; ++a) {
      const translator::SourceSpan span = g.alternatives[a].span;
      end = span.offset + span.length;
      children.push_back({{"name", AlternativeText(c, a)},
                          {"kind", kSymbolEnumMember},
                          {"range", RangeJson(c, span)},
                          {"selectionRange", RangeJson(c, span)}});
    }
    if (rule.end.length > 0) end = rule.end.offset + rule.end.length;
    // The range must enclose the name, which is the selectionRange. A name at offset 10 and a last
    // alternative at 20 with length 8 give end 28 and length 18.
    const translator::SourceSpan whole{rule.name.offset, static_cast<uint32_t>(end - rule.name.offset)};
    symbols.push_back({{"name", WrittenText(c, rule.name)},
                       {"detail", "Regel " + std::to_string(rule.number)},
                       {"kind", kSymbolFunction},
                       {"range", RangeJson(c, whole)},
                       {"selectionRange", RangeJson(c, rule.name)},
                       {"children", std::move(children)}});
  }
  return symbols;
}

}  // namespace grammatik
