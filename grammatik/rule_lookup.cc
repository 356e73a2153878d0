// SPDX-License-Identifier: MIT
#include "grammatik/rule_lookup.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "common/charset.h"
#include "common/console.h"
#include "common/run_error.h"
#include "common/utf8.h"
#include "grammatik/pruefen.h"
#include "grammatik/suggest.h"
#include "translator/rule_table.h"

namespace grammatik {

std::string ReadWhole(const common::Reader& file) {
  std::string bytes;
  std::optional<common::Reader> part = file.PartFrom(0);
  if (!part) common::ThrowRunError("Lesen", file.name(), 0);
  for (std::string_view span = part->Available(); !span.empty(); span = part->Available()) {
    bytes.append(span);
    part->Consume(span.size());
  }
  return bytes;
}


std::string Cp437OfArgument(const std::string& text) {
  if (!common::FirstUtf8Sequence(text)) return text;
  std::string converted;
  for (size_t at = 0; at < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
      converted.push_back(text[at++]);
      continue;
    }
    const size_t length = static_cast<size_t>(std::max(common::Utf8LeadOf(lead).length, 1));
    const std::string_view sequence = std::string_view(text).substr(at, length);
    bool found = false;
    for (int byte = 0x80; byte <= 0xFF && !found; ++byte) {
      const char ch = static_cast<char>(byte);
      if (common::Cp437ToUtf8(std::string_view(&ch, 1)) == sequence) {
        converted.push_back(ch);
        found = true;
      }
    }
    if (!found) return text;
    at += length;
  }
  return converted;
}

int FindRule(std::string_view source, const translator::SourceGrammar& grammar, const std::string& name) {
  const std::string key = common::UpcaseUmlaut(name).substr(0, translator::kMaxRuleNameLength);
  for (size_t k = 0; k < grammar.rules.size(); ++k)
    if (translator::TokenText(source, grammar.rules[k].name).substr(0, translator::kMaxRuleNameLength) == key)
      return static_cast<int>(k) + 1;
  return 0;
}

int NoSuchRule(Context& c, std::string_view command, std::string_view source, const translator::SourceGrammar& grammar,
               const std::string& name, const std::string& file) {
  std::vector<std::string> names;
  for (const translator::SourceRule& rule : grammar.rules) names.emplace_back(translator::SpanText(source, rule.name));
  const std::string wanted = Cp437OfArgument(name);
  Nearest nearest(wanted);
  for (const std::string& candidate : names) nearest.Consider(candidate);
  std::string message = "Regel " + name + " gibt es in " + file + " nicht";
  if (!nearest.best.empty()) {
    const std::string best(nearest.best);
    message += "; meinten Sie " + (c.err_utf8 ? common::Cp437ToUtf8(best) : best) + "?";
  }
  return UsageError(c, command, message);
}

}  // namespace grammatik
