// SPDX-License-Identifier: MIT
#include "grammatik/rule_lookup.h"

#include <getopt.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "common/base_name.h"
#include "common/charset.h"
#include "common/console.h"
#include "common/run_error.h"
#include "common/utf8.h"
#include "translator/driver.h"
#include "grammatik/cp437_text.h"
#include "grammatik/pruefen.h"
#include "grammatik/suggest.h"
#include "translator/rule_table.h"

namespace grammatik {

// Helps the commands that work on a grammar source: it takes the base name from the arguments,
// opens and reads the .BGR file, and finds a rule by its name. NamedRule ties the lookup together:
// the argument is converted to code page 437, FindRule compares it, and NoSuchRule reports a miss
// with the nearest name. Rules count from 1 and 0 means none.
std::optional<std::string> SourceBaseOf(Context& c, std::string_view who, const std::vector<std::string>& args) {
  const int argc = static_cast<int>(args.size());
  // optind is getopt's global, so the options of these same `args` must have been parsed before.
  if (argc - optind != 1) {
    UsageError(c, who, argc == optind ? "NAME fehlt (ohne .BGR)" : "nur ein NAME, ohne .BGR");
    return std::nullopt;
  }
  return common::BaseNameOf(args[static_cast<size_t>(optind)], translator::kMaxBaseNameLength);
}

std::optional<common::Reader> OpenSource(Context& c, std::string_view who, const std::string& base,
                                         std::string& path, common::FileInfo* info) {
  // The caller gets the resolved path even when opening fails.
  path = c.fs.Resolve(base + ".BGR");
  std::optional<common::Reader> file = c.fs.OpenRead(path, info).Take();
  if (!file) CommandError(c, who, base + ".BGR kann nicht gelesen werden", kExitTrouble);
  return file;
}

std::string ReadWhole(const common::Reader& file) {
  std::optional<common::Reader> part = file.PartFrom(0);
  if (!part) common::ThrowRunError("Lesen", file.name(), 0);
  return part->ReadRest();
}

std::string Cp437OfArgument(const std::string& text) {
  if (!common::FirstUtf8Sequence(text)) return text;
  Cp437Text converted = ToCp437(text);
  // A single character without a place in code page 437 leaves the whole argument unconverted, not
  // just that character.
  if (!converted.unmapped.empty()) return text;
  return std::move(converted.bytes);
}

int FindRule(std::string_view source, const translator::SourceGrammar& grammar, const std::string& name) {
  // Both sides are cut to the same length, so names that differ only behind it count as the same
  // rule, and the first in the source wins.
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
    // The names in the source are code page 437, so the suggestion is converted for a UTF-8 error
    // output, while `name` appears as it was typed.
    message += "; meinten Sie " + (c.err_utf8 ? common::Cp437ToUtf8(best) : best) + "?";
  }
  return UsageError(c, command, message);
}

std::optional<int> NamedRule(Context& c, std::string_view command, std::string_view source,
                             const translator::SourceGrammar& grammar, const std::string& name, const std::string& file) {
  const int rule = FindRule(source, grammar, Cp437OfArgument(name));
  if (rule == 0) {
    // The error is reported here; a caller that gets nullopt has only to stop.
    NoSuchRule(c, command, source, grammar, name, file);
    return std::nullopt;
  }
  return rule;
}

}  // namespace grammatik
