// SPDX-License-Identifier: MIT
#include "grammatik/lsp_inlay_hints.h"

#include <algorithm>
#include <string>

namespace grammatik {

// Puts a hint such as "3–12" behind each alternative that has a colon closing and ends in the
// requested range. The range becomes code page 437 offsets, a binary search finds the first
// candidate, and the walk stops at the first alternative that ends beyond the range. Counts are
// matched to alternatives by index, so both lists must run in parallel.
Json InlayHints(const FeatureContext& c, const Json& params) {
  const Range range = RangeFrom(Member(params, "range"));
  const uint64_t from = c.document.CharacterOf(c.document.OffsetOf(range.start, c.client.encoding));
  const uint64_t to = c.document.CharacterOf(c.document.OffsetOf(range.end, c.client.encoding));
  Json hints = Json::array();
  // The callback may be unset or return null; both cases answer with an empty array.
  const SyllableCounts* counts = c.counts ? c.counts() : nullptr;
  if (counts == nullptr || counts->alternatives.empty()) return hints;
  const std::vector<translator::SourceAlternative>& alternatives = c.analysis.grammar.alternatives;
  // The alternatives are in source order: the first that ends in the range.
  const auto end_of = [](const translator::SourceAlternative& a) { return a.span.offset + a.span.length; };
  // An alternative that ends exactly at `from` is kept, as is one that ends exactly at `to` below.
  auto it = std::lower_bound(alternatives.begin(), alternatives.end(), from,
                             [&](const translator::SourceAlternative& a, uint64_t at) { return end_of(a) < at; });
  for (; it != alternatives.end() && end_of(*it) <= to; ++it) {
    if (it->colon.length == 0) continue;
    const SyllableRange bounds = counts->alternatives[static_cast<size_t>(it - alternatives.begin())];
    hints.push_back({{"position", ToJson(c.document.PositionOfCharacter(end_of(*it), c.client.encoding))},
                     {"label", std::to_string(bounds.least) + "\u2013" + std::to_string(bounds.greatest)},
                     {"paddingLeft", true}});
  }
  return hints;
}

}  // namespace grammatik
