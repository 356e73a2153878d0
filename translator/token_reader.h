// SPDX-License-Identifier: MIT
// The token reader of the grammar source: tokens, separators, comments and
// the end-of-source test, a byte at a time with one byte of look-ahead,
// over the spans of the file reader's buffer.
#pragma once

#include <cstddef>
#include <string_view>

#include "common/reader.h"

namespace translator {

/// The most characters a token keeps; the rest of a longer run is dropped.
inline constexpr size_t kMaxTokenLength = 130;

/// One token as the reader delivers it: 1 to 130 characters, upper-cased.
struct Token {
  /// The kept characters; only the first `length` are meaningful.
  char text[kMaxTokenLength];
  /// How many characters the token holds.
  size_t length = 0;

  std::string_view view() const { return std::string_view(text, length); }
  /// True when the token is this one character alone.
  bool Is(char c) const { return length == 1 && text[0] == c; }
};

/// A grammar source being read by one pass.
struct TokenReader {
  /// The open source file.
  common::Reader file;
  /// The span of the file's buffer in hand: it starts at `span`, `next` is
  /// its first byte not yet read and `end` lies one past its last. The file
  /// is told that the span is used when the next one is asked for.
  const unsigned char* span = nullptr;
  const unsigned char* next = nullptr;
  const unsigned char* end = nullptr;
  /// The byte read but not yet used, or common::kEndOfInput past the last
  /// byte of the file (which reads as byte 26, a separator).
  int look_ahead = common::kEndOfInput;
};

/// Starts reading a source: its first byte goes into the look-ahead.
TokenReader StartTokenReader(common::Reader file);

/// Reads the next token into `*token`. Returns false, leaving `*token`
/// unchanged, when the file ends before a token begins: only separators or
/// a comment that is never closed are left.
bool NextToken(TokenReader& reader, Token* token);

/// The end test at a rule boundary: false when a token waits in the
/// look-ahead; otherwise true when the bytes after the look-ahead up to the
/// physical end of the file or up to a byte 26 are all bytes 0 to 32. The
/// blanks and line ends it passes over are consumed; the byte it stops at
/// and the look-ahead stay.
bool AtEndOfSource(TokenReader& reader);

}  // namespace translator
