// SPDX-License-Identifier: MIT
#include "grammatik/lsp_navigation.h"

#include "grammatik/lsp_lookup.h"

namespace grammatik {
namespace {

// Answers where a rule is named, which references lead to it and which places to highlight. Each
// request first goes through RuleAtRequest, gets null when that finds no rule, and otherwise has
// spans of the source model turned into JSON. A cursor on the rule's name and one on a reference
// to it give the same rule, and so the same answer.
constexpr int kHighlightRead = 2;
constexpr int kHighlightWrite = 3;

// The rule the request's position stands for, or -1.
int RuleAtRequest(const FeatureContext& c, const Json& params) {
  const TokenAt token = FindToken(c.analysis.grammar, OffsetOfRequest(c, params));
  return RuleOfToken(c.analysis.grammar, token);
}

}  // namespace

Json Definition(const FeatureContext& c, const Json& params) {
  const int rule = RuleAtRequest(c, params);
  if (rule < 0) return nullptr;
  return LocationOf(c, c.analysis.grammar.rules[static_cast<size_t>(rule)].name);
}

Json References(const FeatureContext& c, const Json& params) {
  const int rule = RuleAtRequest(c, params);
  if (rule < 0) return nullptr;
  Json list = Json::array();
  const auto context = params.find("context");
  // The name itself is listed only on request; a missing context or flag counts as false.
  const bool declaration = context != params.end() && context->is_object() && context->value("includeDeclaration", false);
  if (declaration) list.push_back(LocationOf(c, c.analysis.grammar.rules[static_cast<size_t>(rule)].name));
  for (const translator::SourceSpan& span : ReferencesOf(c.analysis.grammar, static_cast<size_t>(rule)))
    list.push_back(LocationOf(c, span));
  return list;
}

Json DocumentHighlight(const FeatureContext& c, const Json& params) {
  const int rule = RuleAtRequest(c, params);
  if (rule < 0) return nullptr;
  Json list = Json::array();
  // The name is marked as the write, its references as reads, so an unreferenced rule still
  // highlights its own name.
  list.push_back({{"range", RangeJson(c, c.analysis.grammar.rules[static_cast<size_t>(rule)].name)}, {"kind", kHighlightWrite}});
  for (const translator::SourceSpan& span : ReferencesOf(c.analysis.grammar, static_cast<size_t>(rule)))
    list.push_back({{"range", RangeJson(c, span)}, {"kind", kHighlightRead}});
  return list;
}

}  // namespace grammatik
