// SPDX-License-Identifier: MIT
// The token reader of the grammar source: tokens, separators, comments and
// the end-of-source test, a byte at a time with one byte of look-ahead,
// over the cursor of the file reader.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/charset.h"
#include "common/reader.h"

namespace translator {

/// The most characters a token keeps; the rest of a longer run is dropped.
inline constexpr size_t kMaxTokenLength = 130;

/// Bytes of room behind a token's longest text, so that a short token can
/// be read as whole words (the name index reads 24 bytes).
inline constexpr size_t kTokenRoomBehind = 24;

/// One token as the reader delivers it: 1 to 130 characters, upper-cased.
struct Token {
  /// The kept characters; only the first `length` are meaningful, the rest
  /// is room.
  char text[kMaxTokenLength + kTokenRoomBehind] = {};
  /// How many characters the token holds.
  size_t length = 0;
  /// Where the token begins: the offset of its first byte in the file.
  uint64_t offset = 0;

  std::string_view view() const { return std::string_view(text, length); }
  /// True when the token is this one character alone.
  bool Is(char c) const { return length == 1 && text[0] == c; }
};

/// Per byte value: the byte upper-cased with UpcaseUmlaut when it is a token
/// character, 0 for a separator (no token character is 0).
inline constexpr std::array<unsigned char, 256> kTokenUpcase = [] {
  std::array<unsigned char, 256> t{};
  for (int c = 1; c < 256; ++c)
    if (common::IsTokenChar(static_cast<unsigned char>(c))) t[c] = common::UpcaseUmlautByte(static_cast<unsigned char>(c));
  return t;
}();
static_assert(!common::IsTokenChar(0));

/// A grammar source being read by one pass.
struct TokenReader {
  /// The open source file; its cursor (common/cursor.h) is the position
  /// of the reading.
  common::Reader file;
  /// The offset in the file of the "{" of the comment read last. Set when
  /// the comment is read, or already when the end test passes over blanks
  /// behind a "{" that waits in the look-ahead.
  uint64_t comment_offset = 0;
  /// True when the end test has set `comment_offset` for the "{" in the
  /// look-ahead.
  bool comment_offset_set = false;
  /// True once the file has ended inside a comment.
  bool comment_unclosed = false;
  /// The byte read but not yet used, or common::kEndOfInput past the last
  /// byte of the file (which reads as byte 26, a separator).
  int look_ahead = common::kEndOfInput;
};

/// The offset in the file of the next byte not yet read: right after the
/// look-ahead once a token has been read, and after an end test that
/// answered no, the byte that it stopped at.
inline uint64_t ReadOffset(const TokenReader& reader) { return common::Offset(reader.file.cursor()); }

/// Starts reading a source: its first byte goes into the look-ahead.
TokenReader StartTokenReader(common::Reader file);

/// Reads the next token into `*token`. Returns false, leaving `*token`
/// unchanged, when the file ends before a token begins: only separators or
/// a comment that is never closed are left.
inline bool NextToken(TokenReader& reader, Token* token);

/// The end test at a rule boundary: false when a token waits in the
/// look-ahead; otherwise true when the bytes after the look-ahead up to the
/// physical end of the file or up to a byte 26 are all bytes 0 to 32. The
/// blanks and line ends it passes over are consumed; the byte it stops at
/// and the look-ahead stay.
bool AtEndOfSource(TokenReader& reader);

// The parts of NextToken that run seldom, out of line.
namespace token_reader_internal {

/// The file's next byte once the span in hand is used up, or
/// common::kEndOfInput at the physical end of the file.
int ReadByteAfterSpan(common::Cursor& cursor);
/// Reads the rest of a comment whose "{" was read, up to and including the
/// next "}", and notes where the comment began. False, and the comment
/// noted as unclosed, when the file ends first.
bool SkipComment(TokenReader& reader);

}  // namespace token_reader_internal

inline bool NextToken(TokenReader& r, Token* token) {
  using token_reader_internal::ReadByteAfterSpan;
  common::Cursor& cursor = r.file.cursor();
  int c = r.look_ahead;
  // Separators and comments.
  while (!common::IsTokenChar(static_cast<unsigned char>(c))) {
    if (c == common::kEndOfInput) return false;
    if (c == '{' && !token_reader_internal::SkipComment(r)) {
      r.look_ahead = common::kEndOfInput;
      return false;
    }
    c = cursor.next != cursor.end ? *cursor.next++ : ReadByteAfterSpan(cursor);
  }
  // The token's first byte is the one read last.
  token->offset = common::Offset(cursor) - 1;
  const unsigned char* next = cursor.next;
  const unsigned char* end = cursor.end;
  size_t n = 0;
  if (static_cast<size_t>(end - next) >= kMaxTokenLength) {
    // The kept characters and the byte after them lie in the span: one
    // look at the table per byte, and a count of the kept ones.
    const unsigned char* const first = next - 1;
    unsigned char up = kTokenUpcase[static_cast<unsigned char>(c)];
    do {
      token->text[n++] = static_cast<char>(up);
      up = kTokenUpcase[first[n]];
    } while (up != 0 && n < kMaxTokenLength);
    c = first[n];
    next = first + n + 1;
    if (up == 0) {
      cursor.next = next;
      r.look_ahead = c;
      token->length = n;
      return true;
    }
  }
  // The run of token characters; what does not fit is read and dropped.
  // The span is followed in locals, which the stores of the characters
  // cannot be taken to change.
  do {
    if (n < kMaxTokenLength)
      token->text[n++] = static_cast<char>(common::UpcaseUmlautByte(static_cast<unsigned char>(c)));
    if (next != end) {
      c = *next++;
    } else {
      cursor.next = next;
      c = ReadByteAfterSpan(cursor);
      next = cursor.next;
      end = cursor.end;
    }
  } while (common::IsTokenChar(static_cast<unsigned char>(c)));
  cursor.next = next;
  r.look_ahead = c;
  token->length = n;
  return true;
}

}  // namespace translator
