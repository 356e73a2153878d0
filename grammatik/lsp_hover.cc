// SPDX-License-Identifier: MIT
#include "grammatik/lsp_hover.h"

#include <string>

#include "common/console.h"
#include "grammatik/lsp_lookup.h"
#include "grammatik/lsp_symbols.h"
#include "translator/condition_check.h"
#include "translator/vocabulary.h"

namespace grammatik {
namespace {

// The compiled grammar's name for the document: its file name's base, in
// capitals, with ".GRA".
std::string CompiledName(const std::string& uri) {
  // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole uri becomes
  // the base.
  std::string base = uri.substr(uri.find_last_of('/') + 1);
  // Only the last suffix goes: "satz.v2.txt" keeps "satz.v2" and ends as "SATZ.V2.GRA". A name
  // without a dot stays whole.
  if (const size_t dot = base.find_last_of('.'); dot != std::string::npos) base.resize(dot);
  for (char& ch : base)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return base + ".GRA";
}

// `r` is the rule's index from 0, while the text shows rule.number, the number that references
// carry; RuleOfToken gets from that number back to the index by taking off 10.
std::string RuleHover(const FeatureContext& c, size_t r) {
  const translator::SourceGrammar& g = c.analysis.grammar;
  const translator::SourceRule& rule = g.rules[r];
  std::string text = "Regel " + WrittenText(c, rule.name) + ": Nummer " + std::to_string(rule.number) + " in " +
                     CompiledName(c.document.uri()) + ", " + std::to_string(rule.alternative_count) +
                     (rule.alternative_count == 1 ? " Alternative" : " Alternativen");
  // Zero means that no other rule shares the name; any other value is itself a rule number and is
  // printed as it stands.
  if (rule.same_as != 0) {
    text += "\n\nIhr Name gleicht in den ersten 20 Zeichen dem der Regel " + std::to_string(rule.same_as) +
            ": jeder Verweis dieses Namens geht dorthin.";
  }
  text += "\n";
  // A rule's alternatives lie next to each other in the grammar's list, so first_alternative + a
  // reaches each one; the list shown to the reader counts from 1.
  for (size_t a = 0; a < rule.alternative_count; ++a)
    text += "\n" + std::to_string(a + 1) + ". " + AlternativeText(c, rule.first_alternative + a);
  return text;
}

// Each name of a condition with what the vocabulary makes of it.
std::string ConditionHover(std::string_view token) {
  std::string text = "Bedingung";
  // Carries over from one name to the next, so that the values after a variable are checked
  // against it. It is null after an unknown variable, and its values are then listed without a
  // verdict.
  const translator::AttributeVariable* variable = nullptr;
  // Index 0 is the opening parenthesis. Starting behind it with `before` set to '(' makes the
  // first name count as a variable.
  size_t i = 1;
  char before = '(';
  while (i <= token.size()) {
    size_t end = i;
    while (end < token.size() && !translator::IsConditionStopChar(token[end])) ++end;
    const std::string_view name = token.substr(i, end - i);
    if (!name.empty()) {
      const std::string shown = common::Cp437ToUtf8(name);
      // The stop character in front of a name decides its part: after '(' or ',' it is a variable,
      // after any other one it is a value of the variable before.
      if (before == '(' || before == ',') {
        variable = translator::FindAttributeVariable(name);
        text += "\n- " + shown + ": ";
        if (variable != nullptr) {
          // The distance from the table's start is the index from 0, so the first entry shows as
          // 1. This holds only while FindAttributeVariable returns a pointer into kAttributeTable.
          const size_t number = static_cast<size_t>(variable - translator::kAttributeTable.data()) + 1;
          text += "Variable " + std::to_string(number) + ", " + std::to_string(variable->value_count) + " Werte";
        } else {
          text += "keine Variable";
        }
      } else {
        text += std::string(" ") + before + " " + shown;
        // The comparison uses the code page 437 bytes in `name`, not the UTF-8 in `shown`.
        // kAnyValue fits every variable and gets no remark.
        if (variable != nullptr && name != translator::kAnyValue && !translator::IsAttributeValue(*variable, name))
          text += " (kein Wert dieser Variablen)";
      }
    }
    // The token ended without another stop character. Its last name is already handled, and
    // token[end] below would read past the end.
    if (end >= token.size()) break;
    before = token[end];
    i = end + 1;
  }
  return text;
}

// Describes an item that stands for no source rule; Hover sends references to rules to RuleHover
// before it comes here.
std::string ItemHover(const FeatureContext& c, const translator::SourceItem& item) {
  const std::string written = WrittenText(c, item.span);
  switch (item.kind) {
    case translator::ItemKind::kReference:
      // Numbers 2 to 9 are the word classes, held in kWordClasses from index 0: number 2 reads
      // entry 0, number 9 entry 7.
      if (item.number >= 2 && item.number <= 9)
        return "Wortklasse " + common::Cp437ToUtf8(translator::kWordClasses[static_cast<size_t>(item.number - 2)]) +
               ": Nummer " + std::to_string(item.number) + "; ihre Woerter setzt grammatik wortklassen ein";
      return written + " ist weder eine Regel noch eine Wortklasse: umsetzen setzt die Nummer 1 (SATZ) ein";
    case translator::ItemKind::kCondition:
      return ConditionHover(translator::TokenText(c.analysis.text.bytes, item.span));
    case translator::ItemKind::kTerminal: {
      const std::string token = translator::TokenText(c.analysis.text.bytes, item.span);
      // A '%' as third character ends a mark of three characters: "_n%haus" shows "haus" from
      // index 3, while the unmarked "_haus" shows it from index 1.
      const bool marked = token.size() >= 3 && token[2] == '%';
      std::string text = std::string(marked ? "Wort mit Marke: " : "Wort: ") +
                         common::Cp437ToUtf8(std::string_view(token).substr(marked ? 3 : 1)) + "\nAngaben:";
      for (size_t d = item.first_data; d < item.first_data + item.data_count; ++d)
        text += " " + WrittenText(c, c.analysis.grammar.data[d]);
      if (item.data_count >= 2)
        text += "\n(die ersten zwei: die kleinste und die groesste Zahl seiner Silben)";
      return text;
    }
    case translator::ItemKind::kCopied:
      return written + ": ein Eintrag mit :, unveraendert in die Grammatik kopiert";
  }
  return {};
}

}  // namespace

// Finds the token at the position and picks a text by its role. The range in the answer is that of
// the token under the cursor, even when the text describes a rule named elsewhere.
Json Hover(const FeatureContext& c, const Json& params) {
  const translator::SourceGrammar& g = c.analysis.grammar;
  const TokenAt token = FindToken(g, OffsetOfRequest(c, params));
  std::string text;
  const int rule = RuleOfToken(g, token);
  // Must come before the test for kItem: a reference to a rule is an item too, and ItemHover would
  // call it neither rule nor word class.
  if (rule >= 0) {
    text = RuleHover(c, static_cast<size_t>(rule));
  } else if (token.role == TokenRole::kItem) {
    text = ItemHover(c, g.items[token.item]);
  } else if (token.role == TokenRole::kData) {
    text = "Angabe " + WrittenText(c, token.span) + ", unveraendert in die Grammatik kopiert";
  } else if (token.role == TokenRole::kEnd) {
    text = "# beendet die Regel " + WrittenText(c, g.rules[token.rule].name);
  } else {
    // Reached on a colon and between tokens; a null result tells the client that there is nothing
    // to show.
    return nullptr;
  }
  return {{"contents", {{"kind", c.client.hover_markdown ? "markdown" : "plaintext"}, {"value", text}}},
          {"range", RangeJson(c, token.span)}};
}

}  // namespace grammatik
