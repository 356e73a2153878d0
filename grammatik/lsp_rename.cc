// SPDX-License-Identifier: MIT
#include "grammatik/lsp_rename.h"

#include "common/charset.h"
#include "common/console.h"
#include "grammatik/cp437_text.h"
#include "grammatik/lsp_lookup.h"
#include "translator/vocabulary.h"

namespace grammatik {
namespace {

/// The characters of a name that the rule table tells apart.
constexpr size_t kNameKept = 20;

// The source rule the request's position stands for; RequestFailed with
// the reason when it stands on nothing that can be renamed.
size_t RenamedRule(const FeatureContext& c, const Json& params, TokenAt& token) {
  // The token goes back to the caller too, as PrepareRename needs the span under the cursor, which
  // may be a reference and not the rule's name.
  token = FindToken(c.analysis.grammar, OffsetOfRequest(c, params));
  const int rule = RuleOfToken(c.analysis.grammar, token);
  if (rule >= 0) return static_cast<size_t>(rule);
  // The general reason, replaced below where the item allows a more exact one.
  std::string reason = "umbenennen laesst sich nur eine Regel, an ihrem Namen oder einem Verweis";
  if (token.role == TokenRole::kItem) {
    const translator::SourceItem& item = c.analysis.grammar.items[token.item];
    if (item.kind == translator::ItemKind::kReference && item.number >= 2 && item.number <= 9)
      reason = "eine Wortklasse laesst sich nicht umbenennen";
    else if (item.kind == translator::ItemKind::kReference)
      reason = WrittenText(c, item.span) + " ist keine Regel dieser Quelle";
  }
  throw LspError(lsp_error::kRequestFailed, reason);
}

// Cuts by bytes, which are characters only in code page 437, so UTF-8 must not be passed. Shorter
// names come back whole.
std::string Kept(std::string_view upper) { return std::string(upper.substr(0, kNameKept)); }

}  // namespace

std::optional<std::string> RenameRefusal(const translator::SourceGrammar& g, const std::string& bytes, size_t rule,
                                         const std::string& new_name) {
  // The tests below work on these bytes, so that lengths and comparisons use the same units as the
  // grammar. Only the messages use the UTF-8 name.
  const Cp437Text name = ToCp437(new_name);
  // Has to come first, since name.bytes[0] is read below.
  if (name.bytes.empty()) return "der neue Name ist leer";
  if (!name.unmapped.empty()) return "der neue Name hat ein Zeichen, das es in Codepage 437 nicht gibt";
  for (char ch : name.bytes)
    if (!common::IsTokenChar(static_cast<unsigned char>(ch)))
      return "der neue Name ist kein einzelnes Wort: " + common::Cp437ToUtf8(std::string(1, ch)) + " trennt Woerter";
  // The first character decides what kind of item a token is. With one of these, the renamed
  // references would no longer be read as references.
  const char first = name.bytes[0];
  if (first == '(') return "ein Name mit ( am Anfang ist eine Bedingung";
  if (first == '_') return "ein Name mit _ am Anfang ist ein Wort";
  if (first == ':') return "ein Name mit : am Anfang ist kein Verweis";
  // Only the lone "#" is refused here; a longer name that begins with it passes this test.
  if (name.bytes == "#") return "# beendet eine Regel";
  const std::string upper = common::UpcaseUmlaut(name.bytes);
  for (std::string_view word_class : translator::kWordClasses)
    if (upper == word_class) return new_name + " ist eine Wortklasse";
  // The rule table keeps 20 characters of a name, and a longer reference
  // is never found there: the references would lose their rule.
  if (upper.size() > kNameKept && !ReferencesOf(g, rule).empty())
    return "der neue Name ist laenger als 20 Zeichen: ein so langer Verweis findet seine Regel nicht";
  // The present name, cut like the others, to find rules that the table already cannot tell from
  // this one.
  const std::string own = Kept(translator::TokenText(bytes, g.rules[rule].name));
  // Each other rule is compared twice: with the present name, as shared references could not be
  // divided, and with the new name, as the rename would create such a clash. Names that first
  // differ at character 21 count as equal.
  for (size_t r = 0; r < g.rules.size(); ++r) {
    if (r == rule) continue;
    const std::string other = Kept(translator::TokenText(bytes, g.rules[r].name));
    if (other == own)
      return "die Regel hat einen Namensvetter (Regel " + std::to_string(g.rules[r].number) +
             ", gleich in den ersten 20 Zeichen): ihre Verweise lassen sich nicht trennen";
    if (other == Kept(upper))
      return new_name + " gleicht in den ersten 20 Zeichen dem Namen der Regel " + std::to_string(g.rules[r].number);
  }
  return std::nullopt;
}

// The index is dropped; the call serves to throw when nothing here can be renamed. Range and
// placeholder are those of the token at the cursor. The new name is not known yet, so
// RenameRefusal runs only in Rename.
Json PrepareRename(const FeatureContext& c, const Json& params) {
  TokenAt token;
  RenamedRule(c, params, token);
  return {{"range", RangeJson(c, token.span)}, {"placeholder", WrittenText(c, token.span)}};
}

// Either all edits are returned or none: the rule and the new name are checked before the first
// edit is built.
Json Rename(const FeatureContext& c, const Json& params) {
  TokenAt token;
  const size_t rule = RenamedRule(c, params, token);
  const std::string& new_name = StringOf(Member(params, "newName"));
  if (const std::optional<std::string> refusal = RenameRefusal(c.analysis.grammar, c.analysis.text.bytes, rule, new_name))
    throw LspError(lsp_error::kRequestFailed, *refusal);
  Json edits = Json::array();
  // The rule's name and its references change together. Each range refers to the document as it is
  // now, so no edit has to allow for the others' change in length.
  edits.push_back({{"range", RangeJson(c, c.analysis.grammar.rules[rule].name)}, {"newText", new_name}});
  for (const translator::SourceSpan& span : ReferencesOf(c.analysis.grammar, rule))
    edits.push_back({{"range", RangeJson(c, span)}, {"newText", new_name}});
  // This form carries the document's version, by which the client can tell that the edits belong
  // to an older text. Other clients get the plain map from uri to edits.
  if (c.client.document_changes) {
    return {{"documentChanges",
             Json::array({{{"textDocument", {{"uri", c.document.uri()}, {"version", c.document.version()}}},
                           {"edits", std::move(edits)}}})}};
  }
  return {{"changes", {{c.document.uri(), std::move(edits)}}}};
}

}  // namespace grammatik
