// SPDX-License-Identifier: MIT
// The grammar source as the second pass reads it, kept whole in memory:
// its rules, their alternatives, the items and data tokens of each, every
// one with its byte span in the source and every rule reference resolved
// to the number it gets in the compiled grammar. It is filled by the one
// walk of the source (translator/walk.h) and serves the readers that want
// the grammar's structure rather than its compiled text: the sentence
// preview, the rule graph and the language server.
//
// The grammar is flat: one array of rules, one of alternatives, one of
// items and one of data tokens, each rule and alternative naming the range
// of the next level that it owns, so that a source of millions of items
// costs a few allocations and no pointer per node.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace translator {

/// A place in the source: `length` bytes from `offset`; a token's span
/// covers the whole run of its bytes, also past the 130 it keeps. Packed to
/// 12 bytes on a 4-byte alignment (16 with the padding of a plain struct):
/// every item, alternative and data token of a grammar holds one, and a
/// language server keeps a grammar for each open document.
struct __attribute__((packed, aligned(4))) SourceSpan {
  /// Offset in the source of the first byte.
  uint64_t offset = 0;
  /// How many bytes it covers.
  uint32_t length = 0;

  bool operator==(const SourceSpan&) const = default;
};
static_assert(sizeof(SourceSpan) == 12 && alignof(SourceSpan) == 4);

/// What an item of an alternative is, by the first character of its token.
enum class ItemKind : uint8_t {
  /// A rule reference: a source rule, a word class, or a name that is none.
  kReference,
  /// A terminal, "_" and its word, with its data tokens.
  kTerminal,
  /// A condition token, "(" and the attribute conditions.
  kCondition,
  /// A token beginning with ":" that stands as an item and is copied.
  kCopied,
};

/// One item of an alternative. The members stand largest first, so that an
/// item takes 24 bytes: a language server keeps one for every item of the
/// document.
struct SourceItem {
  /// The item's token.
  SourceSpan span;
  /// For a terminal, its data tokens: entries `first_data` to `first_data +
  /// data_count - 1` of SourceGrammar::data; five, fewer only when the source
  /// ends first.
  uint32_t first_data = 0;
  /// For a reference, the number it resolves to as the second pass
  /// resolves it: 1 for a name that is neither a source rule nor a word
  /// class, 2..9 for the word classes, k + 9 for source rule k. 0 for the
  /// other kinds.
  int16_t number = 0;
  /// What the item is.
  ItemKind kind = ItemKind::kReference;
  /// For a reference, false when its name is neither a source rule nor a
  /// word class (it then resolves to 1).
  bool defined = false;
  /// How many data tokens a terminal has.
  uint8_t data_count = 0;

  bool operator==(const SourceItem&) const = default;
};
static_assert(sizeof(SourceItem) <= 24);

/// One alternative of a rule: its items, then its closing.
struct SourceAlternative {
  /// From the first byte of its first item to the last byte of its
  /// closing.
  SourceSpan span;
  /// Its items: entries `first_item` to `first_item + item_count - 1` of
  /// SourceGrammar::items, in source order.
  uint32_t first_item = 0;
  /// How many items it has, at least one.
  uint32_t item_count = 0;
  /// The ":" of its colon closing; length 0 when it has none.
  SourceSpan colon;
  /// The colon closing's data tokens: entries `first_colon_data` to
  /// `first_colon_data + colon_data_count - 1` of SourceGrammar::data; two,
  /// fewer only when the source ends first.
  uint32_t first_colon_data = 0;
  /// How many data tokens the colon closing has.
  uint8_t colon_data_count = 0;

  bool operator==(const SourceAlternative&) const = default;
};

/// One rule of the source.
struct SourceRule {
  /// Its name, the rule's first token.
  SourceSpan name;
  /// The number it gets in the compiled grammar: k + 9 for the k-th rule.
  int16_t number = 0;
  /// The earlier rule with the same first 20 characters whose number
  /// every reference of that name resolves to, or 0 when there is none.
  int16_t same_as = 0;
  /// Its alternatives: entries `first_alternative` to `first_alternative +
  /// alternative_count - 1` of SourceGrammar::alternatives.
  uint32_t first_alternative = 0;
  /// How many alternatives it has.
  uint32_t alternative_count = 0;
  /// The "#" that ends it; length 0 when the source ends first.
  SourceSpan end;

  bool operator==(const SourceRule&) const = default;
};

/// A whole grammar source: rule k (1-based) is `rules[k - 1]` and gets the
/// number k + 9.
struct SourceGrammar {
  /// The rules in source order.
  std::vector<SourceRule> rules;
  /// The alternatives of all rules, in source order.
  std::vector<SourceAlternative> alternatives;
  /// The items of all alternatives, in source order.
  std::vector<SourceItem> items;
  /// The data tokens of all terminals and colon closings, in source order.
  std::vector<SourceSpan> data;

  bool operator==(const SourceGrammar&) const = default;
};

/// The bytes of `span` as the author wrote them.
inline std::string_view SpanText(std::string_view source, SourceSpan span) {
  return source.substr(span.offset, span.length);
}

/// The text of the token at `span` as the reader delivers it: its first
/// 130 characters, upper-cased.
std::string TokenText(std::string_view source, SourceSpan span);

/// Reads `source`, a whole grammar source in memory, with the one walk and
/// returns its structure. Never fails: whatever the bytes, the result is
/// what the second pass reads of them.
SourceGrammar ReadSourceGrammar(std::string_view source);

struct RuleTable;

/// The same for a caller that holds the rule table of `source` already, as
/// the first pass's reading fills it (grammatik's check fills one): the rule
/// names are not read a second time.
SourceGrammar ReadSourceGrammar(std::string_view source, const RuleTable& rules);

/// How many entries each array of a grammar holds.
struct SourceGrammarSizes {
  /// Entries of SourceGrammar::rules.
  size_t rules = 0;
  /// Entries of SourceGrammar::alternatives.
  size_t alternatives = 0;
  /// Entries of SourceGrammar::items.
  size_t items = 0;
  /// Entries of SourceGrammar::data.
  size_t data = 0;
};

/// The reading of a caller that holds the rule table, with room for `expected` entries from the start: the sizes
/// that a walk of the same bytes counted (grammatik's check counts them), so
/// that the arrays take exactly their room and need not grow on the way
/// (the copies of a growth would be the reading's peak). An array that
/// needs more grows all the same.
SourceGrammar ReadSourceGrammar(std::string_view source, const RuleTable& rules, const SourceGrammarSizes& expected);

}  // namespace translator
