// SPDX-License-Identifier: MIT
#include "translator/source_grammar.h"

#include <algorithm>
#include <memory>

#include "common/charset.h"
#include "translator/compiled_grammar.h"
#include "translator/first_pass.h"
#include "translator/rule_table.h"
#include "translator/walk.h"

namespace translator {
namespace {

// The first pass's reading: the rule names into the table, every other
// token passed over as quickly as the first pass does.
struct RuleNames : WalkEvents {
  explicit RuleNames(RuleTable& rules) : rules(rules) {}
  void FirstPassRuleName(const Token& name, SourceSpan, int) { AddRule(rules, name.view()); }
  bool PassOver(TokenReader& reader) {
    SkipUncheckedTokens(reader);
    return false;
  }
  RuleTable& rules;
};

// Appends `entry`, growing the room by half rather than doubling it: the
// arrays of a large source read without their sizes then hold at most half
// as much again as they need, not twice, and their copies on the way are
// smaller.
template <typename T>
void Append(std::vector<T>& array, const T& entry) {
  if (array.size() == array.capacity()) array.reserve(array.size() + array.size() / 2 + 16);
  array.push_back(entry);
}

// Room for `expected` entries, no more: the size the reading will reach.
template <typename T>
void Expect(std::vector<T>& array, size_t expected) {
  if (expected > 0) array.reserve(expected);
}

// The second pass's reading, into the model.
struct Model : WalkEvents {
  Model(const RuleTable& rules, SourceGrammar& grammar) : rules(rules), grammar(grammar) {}

  SourceAlternative& alternative() { return grammar.alternatives.back(); }
  // Takes `span` into the current alternative's span.
  void Extend(SourceSpan span) {
    SourceSpan& a = alternative().span;
    a.length = static_cast<uint32_t>(span.offset + span.length - a.offset);
  }

  void BeginRule(const Token& name, SourceSpan span, int rule) {
    SourceRule r;
    r.name = span;
    r.number = static_cast<int16_t>(SourceRuleNumber(rule));
    const int found = FindRuleNumber(rules, name.view().substr(0, kMaxRuleNameLength));
    if (found >= SourceRuleNumber(1) && found < r.number) r.same_as = static_cast<int16_t>(found);
    r.first_alternative = static_cast<uint32_t>(grammar.alternatives.size());
    Append(grammar.rules, r);
  }
  void BeginAlternative(int) {
    SourceAlternative a;
    a.first_item = static_cast<uint32_t>(grammar.items.size());
    Append(grammar.alternatives, a);
    ++grammar.rules.back().alternative_count;
  }
  void Item(const Token& token, SourceSpan span, ItemKind kind, int position) {
    SourceItem item;
    item.kind = kind;
    item.span = span;
    if (kind == ItemKind::kReference) {
      const int number = FindRuleNumber(rules, token.view());
      item.defined = number != 0;
      item.number = static_cast<int16_t>(number != 0 ? number : kStartRuleNumber);
    } else if (kind == ItemKind::kTerminal) {
      item.first_data = static_cast<uint32_t>(grammar.data.size());
    }
    Append(grammar.items, item);
    if (position == 0) alternative().span = {span.offset, 0};
    ++alternative().item_count;
    Extend(span);
  }
  void WordData(const Token&, SourceSpan span, int) {
    Append(grammar.data, span);
    ++grammar.items.back().data_count;
    Extend(span);
  }
  void Colon(const Token&, SourceSpan span, bool) {
    alternative().colon = span;
    alternative().first_colon_data = static_cast<uint32_t>(grammar.data.size());
    Extend(span);
  }
  void ColonData(const Token&, SourceSpan span, int) {
    Append(grammar.data, span);
    ++alternative().colon_data_count;
    Extend(span);
  }
  void EndRule(const Token&, SourceSpan span) { grammar.rules.back().end = span; }

  const RuleTable& rules;
  SourceGrammar& grammar;
};

}  // namespace

std::string TokenText(std::string_view source, SourceSpan span) {
  std::string text(SpanText(source, span).substr(0, kMaxTokenLength));
  for (char& c : text) c = static_cast<char>(common::UpcaseUmlautByte(static_cast<unsigned char>(c)));
  return text;
}

SourceGrammar ReadSourceGrammar(std::string_view source) {
  auto rules = std::make_unique<RuleTable>();
  TokenReader reader = StartTokenReader(common::Reader::FromBytes(source, "<Dokument>"));
  RuleNames names(*rules);
  WalkFirstPass(reader, names);
  return ReadSourceGrammar(source, *rules);
}

SourceGrammar ReadSourceGrammar(std::string_view source, const RuleTable& rules) {
  return ReadSourceGrammar(source, rules, SourceGrammarSizes{});
}

SourceGrammar ReadSourceGrammar(std::string_view source, const RuleTable& rules, const SourceGrammarSizes& expected) {
  SourceGrammar grammar;
  Expect(grammar.rules, expected.rules);
  Expect(grammar.alternatives, expected.alternatives);
  Expect(grammar.items, expected.items);
  Expect(grammar.data, expected.data);
  TokenReader reader = StartTokenReader(common::Reader::FromBytes(source, "<Dokument>"));
  Model model(rules, grammar);
  WalkSource(reader, model);
  return grammar;
}

}  // namespace translator
