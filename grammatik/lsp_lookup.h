// SPDX-License-Identifier: MIT
// What stands at a place of a grammar document, found in the analysis's
// model of the grammar: the questions that every feature of the language
// server asks first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "grammatik/lsp_features.h"
#include "translator/source_grammar.h"

namespace grammatik {

/// What a token of the source is.
enum class TokenRole {
  kNone,
  /// A rule's name.
  kRuleName,
  /// An item: see SourceItem::kind.
  kItem,
  /// A data token of a terminal or a colon closing.
  kData,
  /// The ":" of a colon closing.
  kColon,
  /// The "#" that ends a rule.
  kEnd,
};

/// The token at a place, and where it belongs.
struct TokenAt {
  TokenRole role = TokenRole::kNone;
  /// Its span in the code page 437 text.
  translator::SourceSpan span;
  /// The rule it stands in, from 0.
  size_t rule = 0;
  /// For an item, its index in SourceGrammar::items.
  size_t item = 0;
};

/// The token that covers the code page 437 offset `offset`, or ends there.
TokenAt FindToken(const translator::SourceGrammar& grammar, uint64_t offset);

/// The code page 437 offset of the request's `position`.
uint64_t OffsetOfRequest(const FeatureContext& context, const Json& params);

/// The rule (from 0) that a token stands for: a rule name's own rule, or
/// the source rule a reference resolves to; -1 for anything else.
int RuleOfToken(const translator::SourceGrammar& grammar, const TokenAt& token);

/// The spans of every reference that resolves to rule `rule` (from 0), in
/// source order.
std::vector<translator::SourceSpan> ReferencesOf(const translator::SourceGrammar& grammar, size_t rule);

/// A location of the document: uri and range of `span`.
Json LocationOf(const FeatureContext& context, translator::SourceSpan span);
/// The range of `span`.
Json RangeJson(const FeatureContext& context, translator::SourceSpan span);

/// The bytes of `span` as written, in UTF-8.
std::string WrittenText(const FeatureContext& context, translator::SourceSpan span);

}  // namespace grammatik
