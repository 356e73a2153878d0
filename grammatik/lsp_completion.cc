// SPDX-License-Identifier: MIT
#include "grammatik/lsp_completion.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "common/charset.h"
#include "common/console.h"
#include "grammatik/lsp_lookup.h"
#include "grammatik/suggest.h"
#include "translator/condition_check.h"
#include "translator/vocabulary.h"

namespace grammatik {
namespace {

// Answers a completion request from the analysed code page 437 bytes. Completion finds the token
// left of the cursor and gathers candidates, either for a condition, when the token begins with an
// opening parenthesis, or for an item. SortKey then ranks them against what is typed, and the best
// kMostItems are returned. Matching works on code page 437 names; the label and the inserted text
// are converted to UTF-8 at the end.
constexpr int kKindFunction = 3;
constexpr int kKindClass = 7;
constexpr int kKindProperty = 10;
constexpr int kKindEnumMember = 20;
/// The most items an answer holds: the nearest ones; the client asks again
/// as more is typed.
constexpr size_t kMostItems = 100;

struct Candidate {
  std::string name;  // code page 437, upper case
  int kind;
  std::string detail;
};

// The typed text counts against the candidate's start of the same length,
// then against the whole name: a prefix comes first, a slip next.
std::string SortKey(std::string_view typed, std::string_view name) {
  // substr stops at the name's end, so a typed text longer than the name is measured against the
  // whole name both times.
  const size_t near = EditDistance(typed, name.substr(0, typed.size()));
  const size_t whole = EditDistance(typed, name);
  char key[32];
  // The fixed width makes string order agree with number order: distances 0 and 12 give 000012,
  // which sorts before 001000. The cap at 999 keeps each number at three digits.
  std::snprintf(key, sizeof key, "%03zu%03zu", std::min<size_t>(near, 999), std::min<size_t>(whole, 999));
  // The name at the end settles equal distances by its bytes.
  return key + std::string(name);
}

}  // namespace

Json Completion(const FeatureContext& c, const Json& params) {
  const std::string& bytes = c.analysis.text.bytes;
  // The clamp keeps the backward scan and the substr below inside the bytes.
  const uint64_t cursor = std::min<uint64_t>(OffsetOfRequest(c, params), bytes.size());
  uint64_t start = cursor;
  while (start > 0 && common::IsTokenChar(static_cast<unsigned char>(bytes[start - 1]))) --start;
  // Only the part left of the cursor is matched and later replaced; token characters to its right
  // stay as they are. Upper case matches the spelling of the candidates.
  const std::string token = common::UpcaseUmlaut(std::string_view(bytes).substr(start, cursor - start));

  // Only an item takes a name: not a rule's name, a data token, a word.
  const TokenAt at = FindToken(c.analysis.grammar, start);
  // An empty token passes this test and the next, so a cursor with no token character before it
  // still gets the item list.
  if (!token.empty() && (at.role == TokenRole::kRuleName || at.role == TokenRole::kData)) return Json::array();
  if (!token.empty() && (token[0] == '_' || token[0] == ':' || token[0] == '#')) return Json::array();

  std::vector<Candidate> candidates;
  // For an item the whole token is matched and replaced; the condition branch narrows both to the
  // piece after the last stop character.
  std::string typed = token;
  uint64_t replace_from = start;
  if (!token.empty() && token[0] == '(') {
    // The name being typed begins after the last stop character.
    size_t from = 1;
    // The stop character before the current piece decides what is offered: a variable after an
    // opening parenthesis or a comma, otherwise a value. With - as a stop character, (A-B sets
    // variable_name to A and from to 3, so B is matched against the values of A.
    char before = '(';
    std::string_view variable_name;
    size_t name_start = 1;
    for (size_t i = 1; i < token.size(); ++i) {
      if (!translator::IsConditionStopChar(token[i])) continue;
      // Only a piece that opened after a parenthesis or comma is a variable, so a further value
      // behind another stop character still belongs to the variable before it.
      if (before == '(' || before == ',') variable_name = std::string_view(token).substr(name_start, i - name_start);
      before = token[i];
      from = i + 1;
      name_start = i + 1;
    }
    typed = token.substr(from);
    replace_from = start + from;
    if (before == '(' || before == ',') {
      for (const translator::AttributeVariable& v : translator::kAttributeTable)
        candidates.push_back({std::string(v.name), kKindProperty, "Variable"});
    } else if (const translator::AttributeVariable* v = translator::FindAttributeVariable(variable_name)) {
      // A value listed twice for the variable is offered once. A variable that the table lacks
      // adds no candidates at all, and the answer is an empty list.
      std::set<std::string_view> seen;
      for (size_t i = 0; i < v->value_count; ++i)
        if (seen.insert(v->values[i]).second)
          candidates.push_back({std::string(v->values[i]), kKindEnumMember, "Wert von " + common::Cp437ToUtf8(v->name)});
      candidates.push_back({std::string(translator::kAnyValue), kKindEnumMember, "jeder Wert"});
    }
  } else {
    std::set<std::string> seen;
    for (const translator::SourceRule& rule : c.analysis.grammar.rules) {
      std::string name = translator::TokenText(bytes, rule.name);
      // A name goes in once, with the number of the first rule that passes the same_as test.
      if (rule.same_as == 0 && seen.insert(name).second)
        candidates.push_back({std::move(name), kKindFunction, "Regel " + std::to_string(rule.number)});
    }
    for (size_t k = 0; k < translator::kWordClasses.size(); ++k)
      candidates.push_back({std::string(translator::kWordClasses[k]), kKindClass, "Wortklasse " + std::to_string(k + 2)});
  }

  const Range range = RangeOfBytes(c.document, replace_from, cursor - replace_from, c.client.encoding);
  // The entries point into candidates, which must not grow or move from here on.
  std::vector<std::pair<std::string, const Candidate*>> ranked;
  ranked.reserve(candidates.size());
  for (const Candidate& candidate : candidates) ranked.emplace_back(SortKey(typed, candidate.name), &candidate);
  const size_t kept = std::min(kMostItems, ranked.size());
  // Only the kept entries are put in order; the rest are cut off unsorted.
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(kept), ranked.end());
  ranked.resize(kept);
  Json items = Json::array();
  for (const auto& [key, candidate_pointer] : ranked) {
    const Candidate& candidate = *candidate_pointer;
    const std::string label = common::Cp437ToUtf8(candidate.name);
    items.push_back({{"label", label},
                     {"kind", candidate.kind},
                     {"detail", candidate.detail},
                     {"sortText", key},
                     {"filterText", label},
                     {"textEdit", {{"range", ToJson(range)}, {"newText", label}}}});
  }
  // With 140 candidates the client gets 100 items and true, and asks again as more is typed; with
  // 100 or fewer it can filter the list itself.
  return {{"isIncomplete", candidates.size() > kMostItems}, {"items", std::move(items)}};
}

}  // namespace grammatik
