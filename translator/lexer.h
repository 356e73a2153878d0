// The token reader of the grammar source: tokens, separators, comments and
// the end-of-source test, over a buffered reader with one byte of
// look-ahead.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "common/reader.h"

namespace translator {

/// The most characters a token keeps; the rest of a longer run is dropped.
inline constexpr size_t kMaxTokenLength = 130;

/// Byte 26, the DOS end-of-file mark: a separator, and the end of the source
/// where the end test meets it.
inline constexpr int kEndOfFileMark = 26;

/// The reader copies a token's characters in blocks of this many bytes.
inline constexpr size_t kTokenCopyBlock = 32;

/// One token as the reader delivers it: 1 to 130 characters, upper-cased.
struct Token {
  /// The kept characters; only the first `length` are meaningful. The
  /// room behind them takes what a block copy carries past the token.
  char text[kMaxTokenLength + kTokenCopyBlock];
  /// How many characters the token holds.
  size_t length = 0;

  std::string_view view() const { return std::string_view(text, length); }
  /// True when the token is this one character alone.
  bool Is(char c) const { return length == 1 && text[0] == c; }
};

/// A stretch of the source read ahead of use: its bytes upper-cased, and
/// where its tokens begin and end, found all at once, so that handing out a
/// token costs a few word operations and a copy.
struct ReadAhead {
  /// The most bytes of a stretch.
  static constexpr size_t kSize = 4096;

  /// Byte i of the stretch upper-cased where it is a token character; zeros
  /// behind the stretch, so that a token near its end is copied in whole
  /// blocks.
  unsigned char upper[kSize + kMaxTokenLength + 2 * kTokenCopyBlock];
  /// Bit i % 64 of word i / 64 is set where byte i is a token character
  /// outside comments; the bits past the stretch are clear.
  uint64_t token_bits[kSize / 64 + 1];
  /// The same bit is set where byte i is "(" or "#".
  uint64_t marks[kSize / 64 + 1];
  /// The same bit is set where a token begins or where the separator after
  /// one lies: the bits of a token's beginning and its end come in pairs.
  uint64_t edges[kSize / 64 + 1];
};

/// A grammar source being read by one pass.
struct TokenSource {
  /// The open source file.
  common::Reader reader;
  /// The byte read but not yet used, or common::kEndOfInput past the last
  /// byte of the file (which reads as byte 26, a separator).
  int look_ahead = common::kEndOfInput;

  /// The bytes that the reader handed out last: they start at `view_begin`
  /// (the reader is told that they are used when the next ones are asked
  /// for), `next` is the first not yet read, `end` is one past the last.
  const unsigned char* view_begin = nullptr;
  const unsigned char* next = nullptr;
  const unsigned char* end = nullptr;

  /// The stretch read ahead: `ahead_size` bytes from `ahead_begin`, within
  /// the bytes handed out. The edges still to come are those of
  /// `ahead_pending` in word `ahead_word` and those of the words after it
  /// up to word `ahead_last_word`, `ahead_size` / 64.
  const unsigned char* ahead_begin = nullptr;
  size_t ahead_size = 0;
  size_t ahead_last_word = 0;
  size_t ahead_word = 0;
  uint64_t ahead_pending = 0;
  std::unique_ptr<ReadAhead> ahead = std::make_unique<ReadAhead>();
};

/// Takes the next token from the stretch read ahead: `*text` is set to its
/// characters, upper-cased, of which the first `*length` (at most 130) are
/// kept, and which may be read in whole blocks of kTokenCopyBlock bytes up
/// to the next read. False, with nothing changed, when the stretch holds no
/// further whole token.
inline bool TakeTokenTextReadAhead(TokenSource& source, const char** text, size_t* length) {
  const ReadAhead& a = *source.ahead;
  const size_t last = source.ahead_last_word;
  size_t word = source.ahead_word;
  uint64_t pending = source.ahead_pending;
  while (pending == 0) {
    if (word == last) return false;
    pending = a.edges[++word];
  }
  size_t first = word * 64 + static_cast<size_t>(std::countr_zero(pending));
  pending &= pending - 1;
  while (pending == 0) {
    if (word == last) return false;
    pending = a.edges[++word];
  }
  size_t stop = word * 64 + static_cast<size_t>(std::countr_zero(pending));
  pending &= pending - 1;
  // A run that reaches the end of the stretch may go on behind it.
  if (stop >= source.ahead_size) return false;
  source.ahead_word = word;
  source.ahead_pending = pending;
  source.look_ahead = source.ahead_begin[stop];
  source.next = source.ahead_begin + stop + 1;
  *text = reinterpret_cast<const char*>(a.upper + first);
  *length = stop - first < kMaxTokenLength ? stop - first : kMaxTokenLength;
  return true;
}

/// Takes the next token from the stretch read ahead into `*token`. False,
/// with nothing changed, when the stretch holds no further whole token.
inline bool TakeTokenReadAhead(TokenSource& source, Token* token) {
  const char* from;
  size_t keep;
  if (!TakeTokenTextReadAhead(source, &from, &keep)) return false;
  // Whole blocks: the token's room takes what they carry past the kept
  // characters.
  std::memcpy(token->text, from, kTokenCopyBlock);
  for (size_t i = kTokenCopyBlock; i < keep; i += kTokenCopyBlock)
    std::memcpy(token->text + i, from + i, kTokenCopyBlock);
  token->length = keep;
  return true;
}

/// NextToken where the stretch read ahead has no token left.
bool NextTokenBeyondReadAhead(TokenSource& source, Token* token);

/// Starts reading a source: its first byte goes into the look-ahead.
TokenSource StartTokenSource(common::Reader reader);

/// Reads the next token into `*token`. Returns false, leaving `*token`
/// unchanged, when the file ends before a token begins: only separators or
/// a comment that is never closed are left.
inline bool NextToken(TokenSource& source, Token* token) {
  return TakeTokenReadAhead(source, token) || NextTokenBeyondReadAhead(source, token);
}

/// The longest token that SkipToNotableToken may pass over.
inline constexpr size_t kLongestPassedOver = 94;

/// Reads the next token that begins with "(" or "#" or is longer than
/// kLongestPassedOver characters into `*token`, as NextToken would, and
/// passes over the tokens in front of it: the source is left as after a
/// NextToken for each of them. False, as NextToken, when the file ends
/// first.
bool SkipToNotableToken(TokenSource& source, Token* token);

/// The end test at a rule boundary: false when a token waits in the
/// look-ahead; otherwise true when the bytes after the look-ahead up to the
/// physical end of the file or up to a byte 26 are all bytes 0 to 32. The
/// blanks and line ends it passes over are consumed; the byte it stops at
/// and the look-ahead stay.
bool AtEndOfSource(TokenSource& source);

}  // namespace translator
