// SPDX-License-Identifier: MIT
#include "grammatik/lsp_semantic_tokens.h"

#include <vector>

#include "grammatik/lsp_lookup.h"
#include "translator/condition_check.h"

namespace grammatik {
namespace {

// Positions in the legend's lists.
enum TokenType : uint32_t { kFunction, kType, kProperty, kEnumMember, kString, kDecorator, kNumber, kComment };
// Modifiers are a bit set: bit 0 is the first name in the legend's tokenModifiers, bit 1 the
// second.
constexpr uint32_t kDeclaration = 1;
constexpr uint32_t kDefaultLibrary = 2;

// A stretch to colour, in code page 437 offsets; only SemanticTokens turns it into the client's
// units.
struct Styled {
  uint64_t offset;
  uint64_t length;
  uint32_t type;
  uint32_t modifiers;
};

// Splits a condition at its stop characters: names after '(' or ',' become properties, the others
// enum members, and the stop characters stay uncoloured. `offset` is where the token begins, so
// "(AB" at 100 gives AB at 101 with length 2.
void Condition(std::vector<Styled>& out, std::string_view token, uint64_t offset) {
  char before = '(';
  size_t i = 1;
  while (i <= token.size()) {
    size_t end = i;
    while (end < token.size() && !translator::IsConditionStopChar(token[end])) ++end;
    if (end > i) out.push_back({offset + i, end - i, before == '(' || before == ',' ? kProperty : kEnumMember, 0});
    if (end >= token.size()) break;
    before = token[end];
    i = end + 1;
  }
}

// The comments in the bytes between two tokens: each "{" there opens one
// that ends at the next "}".
void Comments(std::vector<Styled>& out, std::string_view bytes, uint64_t from, uint64_t to) {
  for (uint64_t at = from; at < to; ++at) {
    if (bytes[at] != '{') continue;
    uint64_t end = at;
    while (end < to && bytes[end] != '}') ++end;
    // Takes in the closing brace, but never goes beyond `to` when there is none: "{ab}" at 4 finds
    // the brace at 7 and ends at 8, which is length 4.
    end = std::min<uint64_t>(end + 1, to);
    out.push_back({at, end - at, kComment, 0});
    // The loop's own step then lands on the first byte behind the comment.
    at = end - 1;
  }
}

// The units from `start` to `end` in `encoding`, the line ends between
// counted as characters: the length of a token over several lines.
uint32_t UnitsBetween(const TextDocument& document, Position start, Position end, PositionEncoding encoding) {
  const std::string& text = document.text();
  const uint64_t to = document.OffsetOf(end, encoding);
  uint32_t units = 0;
  for (uint64_t at = document.OffsetOf(start, encoding); at < to; ++at) {
    // In UTF-8 each byte is a unit. Otherwise continuation bytes are skipped and a character
    // counts at its lead byte, with two units for a four-byte sequence, as in UTF-16. An "ä" is
    // two units in the first case, one in the second.
    const auto byte = static_cast<unsigned char>(text[at]);
    if (encoding == PositionEncoding::kUtf8)
      ++units;
    else if ((byte & 0xC0) != 0x80)
      units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

}  // namespace

// Clients look types and modifiers up by position, so the order here must match TokenType and the
// modifier bits.
Json SemanticTokensLegend() {
  return {{"tokenTypes", {"function", "type", "property", "enumMember", "string", "decorator", "number", "comment"}},
          {"tokenModifiers", {"declaration", "defaultLibrary"}}};
}

// Works in two passes: the first collects stretches in source order, with comments found in the
// gaps between tokens; the second encodes each relative to the one before. The second relies on
// the order of the first.
Json SemanticTokens(const FeatureContext& c, const Json&) {
  const translator::SourceGrammar& g = c.analysis.grammar;
  const std::string& bytes = c.analysis.text.bytes;
  std::vector<Styled> tokens;
  // The end of the last token handled; what lies between it and the next token is searched for
  // comments.
  uint64_t done = 0;
  // Must be called in source order, or the gaps would be searched wrongly and `done` would run
  // backwards.
  auto add = [&](translator::SourceSpan span, uint32_t type, uint32_t modifiers) {
    Comments(tokens, bytes, done, span.offset);
    tokens.push_back({span.offset, span.length, type, modifiers});
    done = span.offset + span.length;
  };
  auto data = [&](uint32_t first, uint32_t count) {
    for (uint32_t d = first; d < first + count; ++d) add(g.data[d], kNumber, 0);
  };
  for (const translator::SourceRule& rule : g.rules) {
    add(rule.name, kFunction, kDeclaration);
    for (size_t a = rule.first_alternative; a < rule.first_alternative + rule.alternative_count; ++a) {
      const translator::SourceAlternative& alt = g.alternatives[a];
      for (size_t i = alt.first_item; i < alt.first_item + alt.item_count; ++i) {
        const translator::SourceItem& item = g.items[i];
        switch (item.kind) {
          case translator::ItemKind::kReference:
            if (item.number >= 2 && item.number <= 9)
              add(item.span, kType, kDefaultLibrary);
            else
              add(item.span, kFunction, 0);
            break;
          case translator::ItemKind::kCondition:
            // A condition yields several stretches, so the steps of `add` are done by hand around
            // it.
            Comments(tokens, bytes, done, item.span.offset);
            Condition(tokens, translator::SpanText(bytes, item.span), item.span.offset);
            done = item.span.offset + item.span.length;
            break;
          case translator::ItemKind::kTerminal: {
            const std::string_view text = translator::SpanText(bytes, item.span);
            // More than three characters are needed so that something is left for the string:
            // "_n%haus" at 50 gives a decorator at 50 to 53 and a string at 53 to 57.
            if (text.size() > 3 && text[2] == '%') {
              add({item.span.offset, 3}, kDecorator, 0);
              add({item.span.offset + 3, item.span.length - 3}, kString, 0);
            } else {
              add(item.span, kString, 0);
            }
            break;
          }
          case translator::ItemKind::kCopied:
            add(item.span, kDecorator, 0);
            break;
        }
        // The data stand behind their item in the source, so they are added after it.
        data(item.first_data, item.data_count);
      }
      // The colon gets no colour of its own; it is just part of the gap before the data.
      data(alt.first_colon_data, alt.colon_data_count);
    }
  }
  // Finds the comments after the last token, or in the whole text when there are no rules.
  Comments(tokens, bytes, done, bytes.size());

  // Relative to the token before, in the client's units; a token over
  // several lines is cut at each line end unless the client takes it whole.
  Json out = Json::array();
  Position last;
  auto emit = [&](uint64_t offset, uint64_t length, uint32_t type, uint32_t modifiers) {
    const Position start = c.document.PositionOfCharacter(offset, c.client.encoding);
    const Position end = c.document.PositionOfCharacter(offset + length, c.client.encoding);
    uint32_t units = end.character - start.character;
    // Characters on different lines cannot be subtracted, so the units are counted through the
    // text.
    if (end.line != start.line) units = UnitsBetween(c.document, start, end, c.client.encoding);
    // Leaves `last` alone, so that the next token is still measured from the last one really sent.
    if (units == 0) return;
    out.push_back(start.line - last.line);
    out.push_back(start.line == last.line ? start.character - last.character : start.character);
    out.push_back(units);
    out.push_back(type);
    out.push_back(modifiers);
    last = start;
  };
  for (const Styled& t : tokens) {
    const Position start = c.document.PositionOfCharacter(t.offset, c.client.encoding);
    const Position end = c.document.PositionOfCharacter(t.offset + t.length, c.client.encoding);
    if (start.line == end.line || c.client.multiline_tokens) {
      emit(t.offset, t.length, t.type, t.modifiers);
      continue;
    }
    // A comment over several lines, one piece a line.
    uint64_t from = t.offset;
    // Runs one step past the last byte so that the final piece is closed too; the test for the end
    // comes first, so bytes[at] is not read there.
    for (uint64_t at = t.offset; at <= t.offset + t.length; ++at) {
      const bool line_end = at == t.offset + t.length || bytes[at] == '\r' || bytes[at] == '\n';
      if (!line_end) continue;
      // Drops empty pieces: blank lines, and the gap between '\r' and '\n', where `from` already
      // equals `at`.
      if (at > from) emit(from, at - from, t.type, t.modifiers);
      from = at + 1;
    }
  }
  return {{"data", std::move(out)}};
}

}  // namespace grammatik
