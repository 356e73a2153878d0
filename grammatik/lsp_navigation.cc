// SPDX-License-Identifier: MIT
#include "grammatik/lsp_navigation.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "common/console.h"
#include "common/run_error.h"
#include "grammatik/lsp_lookup.h"
#include "grammatik/word_classes.h"

namespace grammatik {
namespace {

constexpr int kHighlightRead = 2;
constexpr int kHighlightWrite = 3;

// A "file:" URI of `path`, made absolute from the working folder; every
// byte but letters, digits and "/-._~" percent-escaped.
std::string FileUri(const std::string& path) {
  std::string absolute = path;
  if (!path.starts_with("/")) {
    char folder[4096];
    if (getcwd(folder, sizeof folder) != nullptr) absolute = std::string(folder) + "/" + path;
  }
  std::string uri = "file://";
  for (const char ch : absolute) {
    const auto byte = static_cast<unsigned char>(ch);
    if (std::isalnum(byte) != 0 || std::string_view("/-._~").find(ch) != std::string_view::npos) {
      uri.push_back(ch);
    } else {
      constexpr char kHex[] = "0123456789ABCDEF";
      uri += {'%', kHex[byte >> 4], kHex[byte & 15]};
    }
  }
  return uri;
}

// The location of word class `number`'s rule in the word-class file: the
// whole line its rule begins on, as an editor reading the file as code
// page 437 counts it. Null when the file cannot be read as the word
// classes.
Json WordClassLocation(const FeatureContext& c, int number) {
  if (c.fs == nullptr) return nullptr;
  std::string trouble;
  std::optional<WordClasses> classes;
  try {
    classes = LoadWordClasses(*c.fs, c.word_classes, &trouble);
  } catch (const common::RunError&) {
    return nullptr;
  }
  const size_t index = static_cast<size_t>(number - 2);
  if (!classes || index >= classes->rules.size() || classes->rules[index].empty()) return nullptr;
  // The rule's number, name and first word stand on one line.
  const std::string_view text = classes->text;
  const size_t at = classes->rules[index].front().span.offset;
  const size_t before = text.find_last_of("\r\n", at);
  const size_t begin = before == std::string_view::npos ? 0 : before + 1;
  const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
  // Lines end at CR, LF or CR LF.
  uint32_t line = 0;
  for (size_t i = 0; i < begin; ++i)
    if (text[i] == '\n' || (text[i] == '\r' && text[i + 1] != '\n')) ++line;
  // Each code page 437 byte is one character of the Basic Multilingual
  // Plane: one UTF-16 unit, and as many UTF-8 bytes as its character has.
  const std::string_view bytes = text.substr(begin, end - begin);
  const size_t length = c.client.encoding == PositionEncoding::kUtf8 ? common::Cp437ToUtf8(bytes).size() : bytes.size();
  return {{"uri", FileUri(c.word_classes)},
          {"range", ToJson(Range{{line, 0}, {line, static_cast<uint32_t>(length)}})}};
}

// The rule the request's position stands for, or -1.
int RuleAtRequest(const FeatureContext& c, const Json& params) {
  const TokenAt token = FindToken(c.analysis.grammar, OffsetOfRequest(c, params));
  return RuleOfToken(c.analysis.grammar, token);
}

}  // namespace

Json Definition(const FeatureContext& c, const Json& params) {
  const TokenAt token = FindToken(c.analysis.grammar, OffsetOfRequest(c, params));
  if (token.role == TokenRole::kItem) {
    const translator::SourceItem& item = c.analysis.grammar.items[token.item];
    if (item.kind == translator::ItemKind::kReference && item.number >= 2 && item.number <= 9)
      return WordClassLocation(c, item.number);
  }
  const int rule = RuleOfToken(c.analysis.grammar, token);
  if (rule < 0) return nullptr;
  return LocationOf(c, c.analysis.grammar.rules[static_cast<size_t>(rule)].name);
}

Json References(const FeatureContext& c, const Json& params) {
  const int rule = RuleAtRequest(c, params);
  if (rule < 0) return nullptr;
  Json list = Json::array();
  const auto context = params.find("context");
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
  list.push_back({{"range", RangeJson(c, c.analysis.grammar.rules[static_cast<size_t>(rule)].name)}, {"kind", kHighlightWrite}});
  for (const translator::SourceSpan& span : ReferencesOf(c.analysis.grammar, static_cast<size_t>(rule)))
    list.push_back({{"range", RangeJson(c, span)}, {"kind", kHighlightRead}});
  return list;
}

}  // namespace grammatik
