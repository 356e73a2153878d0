// SPDX-License-Identifier: MIT
// A text document as the language server holds it: the client's text in
// UTF-8, its lines as the protocol counts them (ending at CR, LF or CR LF),
// and the exact conversion between protocol positions, in the encoding
// negotiated, and offsets: bytes of the UTF-8 text, or characters, which
// are the byte offsets of the code page 437 text the check reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace grammatik {

/// How the client counts the characters of a position.
enum class PositionEncoding {
  /// UTF-16 code units, the protocol's default.
  kUtf16,
  /// UTF-8 bytes.
  kUtf8,
};

/// A place as the protocol gives it: line and character from 0.
struct Position {
  /// The line, from 0.
  uint32_t line = 0;
  /// The character in the line, from 0, in the encoding negotiated.
  uint32_t character = 0;
  bool operator==(const Position&) const = default;
};

/// A range as the protocol gives it, the end excluded.
struct Range {
  Position start;
  Position end;
};

class TextDocument {
 public:
  TextDocument(std::string uri, std::string language_id, int64_t version, std::string text);

  /// Replaces the whole text.
  void SetText(std::string text);
  /// Replaces `range` by `text`, as an incremental change does; a range
  /// beyond the text is clamped to it.
  void Replace(const Range& range, std::string_view text, PositionEncoding encoding);

  /// The UTF-8 offset of `position`. A character past its line's end counts
  /// as the end of the line, a line past the last as the end of the text;
  /// a position inside a character counts as its start.
  uint64_t OffsetOf(Position position, PositionEncoding encoding) const;
  /// The position of the UTF-8 offset `offset` (at most the text's size).
  Position PositionOf(uint64_t offset, PositionEncoding encoding) const;
  /// The position of the `index`-th character of the text (at most the
  /// number of characters).
  Position PositionOfCharacter(uint64_t index, PositionEncoding encoding) const;
  /// The index of the character at the UTF-8 offset `offset`.
  uint64_t CharacterOf(uint64_t offset) const;

  /// How many lines the text has: one more than its line ends.
  size_t line_count() const { return line_starts_.size(); }

  const std::string& uri() const { return uri_; }
  const std::string& language_id() const { return language_id_; }
  int64_t version() const { return version_; }
  void set_version(int64_t version) { version_ = version; }
  const std::string& text() const { return text_; }

 private:
  void IndexLines();
  /// Gives back the room of a text that holds far more than its size.
  void FitRoom();
  /// The UTF-8 offset where line `line`'s text ends, before its line end.
  uint64_t LineEnd(size_t line) const;

  std::string uri_;
  std::string language_id_;
  int64_t version_ = 0;
  std::string text_;
  /// The UTF-8 offset where each line begins.
  std::vector<uint64_t> line_starts_;
  /// The index of the character each line begins with.
  std::vector<uint64_t> line_characters_;
};

}  // namespace grammatik
