// SPDX-License-Identifier: MIT
#include "grammatik/lsp_lookup.h"

#include <algorithm>

#include "common/console.h"

namespace grammatik {
namespace {

using translator::SourceSpan;

// Both ends count, so a cursor right behind a token still finds it: offset 10 with length 3 covers
// 10 to 13. An empty span, which marks an absent part, covers nothing.
bool Covers(SourceSpan span, uint64_t offset) {
  return span.length > 0 && span.offset <= offset && offset <= span.offset + span.length;
}

// The last element of `list` whose span begins at or before `offset`.
template <typename List, typename SpanOf>
size_t LastAtOrBefore(const List& list, size_t first, size_t count, uint64_t offset, SpanOf span_of) {
  const auto begin = list.begin() + static_cast<std::ptrdiff_t>(first);
  const auto end = begin + static_cast<std::ptrdiff_t>(count);
  const auto it = std::upper_bound(begin, end, offset,
                                   [&](uint64_t o, const auto& e) { return o < span_of(e).offset; });
  // upper_bound stops at the first element that begins after the offset, so the one before it is
  // wanted. When all begin later, `first` is returned although it does not fit, and the caller has
  // to test with Covers.
  return it == begin ? first : static_cast<size_t>(it - list.begin()) - 1;
}

}  // namespace

// Narrows down in steps: a binary search for the rule, another for the alternative in it, then a
// walk over that alternative's items and data. Both searches need their lists in source order.
TokenAt FindToken(const translator::SourceGrammar& g, uint64_t offset) {
  TokenAt found;
  // LastAtOrBefore returns `first` even for an empty stretch, so empty lists are turned away
  // before each search, here and for the alternatives below.
  if (g.rules.empty()) return found;
  // With names at 0, 40 and 90, offset 50 selects rule 1.
  const size_t r = LastAtOrBefore(g.rules, 0, g.rules.size(), offset, [](const auto& rule) { return rule.name; });
  const translator::SourceRule& rule = g.rules[r];
  // Set before any token is found: a result with role kNone can still name the rule around or
  // before the offset.
  found.rule = r;
  auto take = [&](TokenRole role, SourceSpan span) {
    found.role = role;
    found.span = span;
    return found;
  };
  // As spans include their end, two touching tokens both cover the offset between them, and the
  // test that comes first wins.
  if (Covers(rule.name, offset)) return take(TokenRole::kRuleName, rule.name);
  if (Covers(rule.end, offset)) return take(TokenRole::kEnd, rule.end);
  if (rule.alternative_count == 0) return found;
  const size_t a = LastAtOrBefore(g.alternatives, rule.first_alternative, rule.alternative_count, offset,
                                  [](const auto& alt) { return alt.span; });
  const translator::SourceAlternative& alt = g.alternatives[a];
  for (size_t i = alt.first_item; i < alt.first_item + alt.item_count; ++i) {
    const translator::SourceItem& item = g.items[i];
    if (Covers(item.span, offset)) {
      found.item = i;
      return take(TokenRole::kItem, item.span);
    }
    for (size_t d = item.first_data; d < item.first_data + item.data_count; ++d)
      if (Covers(g.data[d], offset)) return take(TokenRole::kData, g.data[d]);
  }
  if (Covers(alt.colon, offset)) return take(TokenRole::kColon, alt.colon);
  for (size_t d = alt.first_colon_data; d < alt.first_colon_data + alt.colon_data_count; ++d)
    if (Covers(g.data[d], offset)) return take(TokenRole::kData, g.data[d]);
  return found;
}

// Goes from the client's line and character to an offset in the document's text, and from there to
// the count of characters before it. Code page 437 has one byte a character, so that count is the
// offset there. A missing or malformed position throws LspError.
uint64_t OffsetOfRequest(const FeatureContext& c, const Json& params) {
  const Position position = PositionFrom(Member(params, "position"));
  return c.document.CharacterOf(c.document.OffsetOf(position, c.client.encoding));
}

// References to source rules are numbered from 10, so number 12 is index 2. Lower numbers give -1,
// and so does the "#" of a rule, although its token names the rule.
int RuleOfToken(const translator::SourceGrammar& g, const TokenAt& token) {
  if (token.role == TokenRole::kRuleName) return static_cast<int>(token.rule);
  if (token.role != TokenRole::kItem) return -1;
  const translator::SourceItem& item = g.items[token.item];
  if (item.kind != translator::ItemKind::kReference || item.number < 10) return -1;
  const size_t rule = static_cast<size_t>(item.number - 10);
  // A number beyond the last rule must not become an index, as callers use the result unchecked in
  // g.rules.
  return rule < g.rules.size() ? static_cast<int>(rule) : -1;
}

// Compares resolved numbers, not spellings, so a reference counts for the rule it leads to however
// it is written. `rule` must be a valid index.
std::vector<SourceSpan> ReferencesOf(const translator::SourceGrammar& g, size_t rule) {
  std::vector<SourceSpan> spans;
  const int16_t number = g.rules[rule].number;
  for (const translator::SourceItem& item : g.items)
    if (item.kind == translator::ItemKind::kReference && item.number == number) spans.push_back(item.span);
  return spans;
}

Json RangeJson(const FeatureContext& c, SourceSpan span) {
  return ToJson(RangeOfBytes(c.document, span.offset, span.length, c.client.encoding));
}

Json LocationOf(const FeatureContext& c, SourceSpan span) {
  return {{"uri", c.document.uri()}, {"range", RangeJson(c, span)}};
}

std::string WrittenText(const FeatureContext& c, SourceSpan span) {
  return common::Cp437ToUtf8(translator::SpanText(c.analysis.text.bytes, span));
}

}  // namespace grammatik
