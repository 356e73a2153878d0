// SPDX-License-Identifier: MIT
#include "grammatik/lsp_document.h"

#include <algorithm>
#include <utility>

namespace grammatik {
namespace {

// Holds a document's text in UTF-8 and converts between protocol positions, byte offsets and
// character indexes. IndexLines records where each line begins, once in bytes and once in
// characters; the two tables have equal length and start with 0. Any change to text_ must be
// followed by IndexLines, because the conversions find the line by binary search in these tables
// and then walk that line only. Character lengths are read from the lead byte alone, which
// presumes well-formed UTF-8.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The UTF-8 length of the character that begins with `lead`.
size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  return 2;
}

// The units the character of UTF-8 length `length` takes in `encoding`.
uint32_t UnitsOf(size_t length, PositionEncoding encoding) {
  if (encoding == PositionEncoding::kUtf8) return static_cast<uint32_t>(length);
  // Four UTF-8 bytes mean a code point above U+FFFF, which UTF-16 writes as two units; shorter
  // sequences take one.
  return length == 4 ? 2 : 1;
}

}  // namespace

TextDocument::TextDocument(std::string uri, std::string language_id, int64_t version, std::string text)
    : uri_(std::move(uri)), language_id_(std::move(language_id)), version_(version), text_(std::move(text)) {
  FitRoom();
  IndexLines();
}

// The version stays as it was; the caller sets it with set_version.
void TextDocument::SetText(std::string text) {
  text_ = std::move(text);
  FitRoom();
  IndexLines();
}

// Up to a thirty-second of spare room is kept: a text of 3200 bytes may hold 3300, and beyond that
// it is copied into a string of about its own size.
void TextDocument::FitRoom() {
  // A text that came as a JSON string may have twice its size in room, as
  // the parser grew it.
  if (text_.capacity() > text_.size() + text_.size() / 32) text_ = std::string(text_);
}

void TextDocument::Replace(const Range& range, std::string_view text, PositionEncoding encoding) {
  uint64_t start = OffsetOf(range.start, encoding);
  uint64_t end = OffsetOf(range.end, encoding);
  // A range given backwards is put in order, since the subtraction below is unsigned and would
  // wrap. Both offsets are taken from the old text, before anything changes.
  if (end < start) std::swap(start, end);
  // std::string doubles its room when a replacement (or a reserve) outgrows
  // it; a large document that grows by a character would then hold twice
  // its size. A new string gets room for a sixty-fourth more instead,
  // enough for many keystrokes.
  const size_t size = text_.size() - (end - start) + text.size();
  if (size <= text_.capacity()) {
    text_.replace(start, end - start, text);
  } else {
    std::string grown;
    // A new size of 6400 reserves 6500, so the next hundred typed bytes take the branch above.
    grown.reserve(size + size / 64);
    grown.append(text_, 0, start).append(text).append(text_, end);
    text_ = std::move(grown);
  }
  IndexLines();
}

void TextDocument::IndexLines() {
  // Even an empty text has one line, beginning at 0. The lookups rely on this first entry.
  line_starts_.assign(1, 0);
  line_characters_.assign(1, 0);
  uint64_t characters = 0;
  const size_t n = text_.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = text_[i];
    if (!IsContinuation(c)) ++characters;
    if (c == '\r' || c == '\n') {
      // CR LF ends one line but counts as two characters. The text "ä", CR, LF, "b" gives line
      // starts 0 and 4 in bytes, 0 and 3 in characters.
      if (c == '\r' && i + 1 < n && text_[i + 1] == '\n') {
        ++i;
        ++characters;
      }
      line_starts_.push_back(i + 1);
      line_characters_.push_back(characters);
    }
  }
}

uint64_t TextDocument::LineEnd(size_t line) const {
  if (line + 1 >= line_starts_.size()) return text_.size();
  uint64_t end = line_starts_[line + 1] - 1;
  // Steps back over the CR of a CR LF: for "ab", CR, LF the next line starts at 4, end is first 3
  // and then 2. The comparison with the line's start keeps the look back from leaving the line.
  if (end > line_starts_[line] && text_[end] == '\n' && text_[end - 1] == '\r') --end;
  return end;
}

uint64_t TextDocument::OffsetOf(Position position, PositionEncoding encoding) const {
  if (position.line >= line_starts_.size()) return text_.size();
  uint64_t at = line_starts_[position.line];
  const uint64_t end = LineEnd(position.line);
  uint32_t units = 0;
  while (at < end) {
    const size_t length = SequenceLength(static_cast<unsigned char>(text_[at]));
    const uint32_t step = UnitsOf(length, encoding);
    // Stops before a character that would overshoot. Character 1 inside a pair of UTF-16 units
    // gives 0 + 2 > 1, so the result is the pair's start.
    if (units + step > position.character) break;
    units += step;
    at += length;
  }
  // An incomplete sequence at the line's end could carry at past it.
  return std::min<uint64_t>(at, end);
}

Position TextDocument::PositionOf(uint64_t offset, PositionEncoding encoding) const {
  offset = std::min<uint64_t>(offset, text_.size());
  // Finds the first line that starts after the offset; the line before it holds the offset. As the
  // first start is 0, there is always one before.
  const auto it = std::upper_bound(line_starts_.begin(), line_starts_.end(), offset);
  const size_t line = static_cast<size_t>(it - line_starts_.begin()) - 1;
  Position p;
  p.line = static_cast<uint32_t>(line);
  // An offset within the line end, such as the LF of CR LF, is reported as the end of the line's
  // text.
  const uint64_t end = std::min(offset, LineEnd(line));
  for (uint64_t at = line_starts_[line]; at < end;) {
    const size_t length = SequenceLength(static_cast<unsigned char>(text_[at]));
    p.character += UnitsOf(length, encoding);
    at += length;
  }
  return p;
}

Position TextDocument::PositionOfCharacter(uint64_t index, PositionEncoding encoding) const {
  const auto it = std::upper_bound(line_characters_.begin(), line_characters_.end(), index);
  const size_t line = static_cast<size_t>(it - line_characters_.begin()) - 1;
  uint64_t at = line_starts_[line];
  // The walk starts at the line's first character, and the size test ends it for an index beyond
  // the text.
  for (uint64_t k = line_characters_[line]; k < index && at < text_.size(); ++k)
    at += SequenceLength(static_cast<unsigned char>(text_[at]));
  return PositionOf(at, encoding);
}

uint64_t TextDocument::CharacterOf(uint64_t offset) const {
  offset = std::min<uint64_t>(offset, text_.size());
  const auto it = std::upper_bound(line_starts_.begin(), line_starts_.end(), offset);
  const size_t line = static_cast<size_t>(it - line_starts_.begin()) - 1;
  uint64_t index = line_characters_[line];
  // Counts the characters that begin before the offset: in "äb", offset 2 gives index 1.
  for (uint64_t at = line_starts_[line]; at < offset; ++at)
    if (!IsContinuation(text_[at])) ++index;
  return index;
}

}  // namespace grammatik
