// SPDX-License-Identifier: MIT
// The token reader of the grammar source: tokens, separators, comments and
// the end-of-source test, with one byte of look-ahead, over spans of the
// file that are classified once.
#pragma once

#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/charset.h"
#include "common/reader.h"
#include "common/token_classifier.h"

namespace translator {

/// The most characters a token keeps; the rest of a longer run is dropped.
inline constexpr size_t kMaxTokenLength = 130;

/// Bytes of room behind a token's longest text, so that a short token can
/// be read as whole words (the name index reads 24 bytes).
inline constexpr size_t kTokenRoomBehind = 24;

/// One token as the reader delivers it: 1 to 130 characters, upper-cased.
/// NextToken makes it a view of the reader's span, valid until the reader
/// reads on (the next NextToken, AtEndOfSource or skip); a copy holds its
/// characters itself and stays valid.
struct Token {
  Token() = default;
  Token(const Token& other) { *this = other; }
  Token& operator=(const Token& other) {
    if (this != &other) {
      std::memcpy(held, other.text, other.length);
      text = held;
      length = other.length;
      offset = other.offset;
    }
    return *this;
  }

  /// The characters; `kTokenRoomBehind` bytes behind the last one can be
  /// read too, whatever they hold.
  const char* text = held;
  /// How many characters the token holds.
  size_t length = 0;
  /// Where the token begins: the offset of its first byte in the file.
  uint64_t offset = 0;
  /// The characters of a copy, and room behind them.
  char held[kMaxTokenLength + kTokenRoomBehind] = {};

  std::string_view view() const { return std::string_view(text, length); }
  /// True when the token is this one character alone.
  bool Is(char c) const { return length == 1 && text[0] == c; }
};

/// The bytes of a span that the reader takes at most, by default.
inline constexpr size_t kTokenSpanSize = size_t{1} << 16;

/// The bytes that the reader marks besides the token characters: the
/// opening of a comment, and the bytes that the first pass stops at.
inline constexpr common::MarkedBytes kReaderMarks{'{', '(', '#'};

/// How NextToken finds the tokens of a span.
enum class TokenFinding : uint8_t {
  /// From arrays of their starts and ends, listed once for each span: for a
  /// pass that reads every token.
  kListed,
  /// By a search of the span's bits from the place the reader stands, with
  /// no arrays: for a pass that passes over most tokens (the first pass).
  kSearched,
};

/// A grammar source being read by one pass. The reader takes the file in
/// spans of its own, each cut after its last separator (the rest moves on
/// to the next span, so that no token straddles two), upper-cased as it is
/// copied in and classified once (common/token_classifier.h); a token is a
/// view of its span.
struct TokenReader {
  /// The open source file.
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
  /// The byte read but not yet used (the one before `next`), or
  /// common::kEndOfInput past the last byte of the file (which reads as
  /// byte 26, a separator).
  int look_ahead = common::kEndOfInput;

  /// The span's bytes, upper-cased, then the bytes that move on to the next
  /// span, then room that can be read.
  std::unique_ptr<unsigned char[]> bytes = nullptr;
  /// Bit i of word i / 64 set when byte i is a token character; the bit
  /// of the span's end is 0.
  std::unique_ptr<uint64_t[]> token_bits = nullptr;
  /// Bit i set when byte i is one of kReaderMarks; the bit of the span's
  /// end is 1.
  std::unique_ptr<uint64_t[]> marked_bits = nullptr;
  /// The most bytes a span takes.
  size_t capacity = kTokenSpanSize;
  /// How the tokens of a span are found.
  TokenFinding finding = TokenFinding::kListed;
  /// The first byte of the span not yet read.
  const unsigned char* next = nullptr;
  /// One past the span's last byte: after its last separator, or the end
  /// of the file, or of a span that holds one run of token characters.
  const unsigned char* end = nullptr;
  /// One past the last byte taken from the file.
  const unsigned char* filled = nullptr;
  /// The offset in the file of bytes[0].
  uint64_t span_offset = 0;
  /// True once every byte of the file has been taken.
  bool input_taken = false;
  /// The tokens of the span outside comments, in order: token k begins
  /// at place 2k and ends at place 2k + 1 (the place of the byte after
  /// it), as places in `bytes`; `token_count` of them. Listed for
  /// TokenFinding::kListed alone.
  std::unique_ptr<uint32_t[]> token_edges = nullptr;
  size_t token_count = 0;
  /// The first token of the span that may not have been read yet.
  size_t next_token = 0;
  /// The places of the "{" of the comments that begin in the span, in
  /// order; `brace_count` of them, of which `next_brace` are passed.
  std::unique_ptr<uint32_t[]> braces = nullptr;
  size_t brace_count = 0;
  size_t next_brace = 0;
  /// True when a comment is open at the span's end; `open_comment` is then
  /// the offset in the file of its "{".
  bool comment_open = false;
  uint64_t open_comment = 0;
  /// The characters kept of a run longer than a span.
  char long_run[kMaxTokenLength + kTokenRoomBehind] = {};
};

/// The offset in the file of the next byte not yet read: right after the
/// look-ahead once a token has been read, and after an end test that
/// answered no, the byte that it stopped at.
inline uint64_t ReadOffset(const TokenReader& reader) {
  return reader.span_offset + static_cast<uint64_t>(reader.next - reader.bytes.get());
}

/// Starts reading a source in spans of at most `span_size` bytes (at least
/// 1), its tokens found as `finding` says: its first byte goes into the
/// look-ahead.
TokenReader StartTokenReader(common::Reader file, size_t span_size = kTokenSpanSize,
                             TokenFinding finding = TokenFinding::kListed);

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

// The parts of NextToken that run seldom, out of line, and the bit
// searches that the first pass shares.
namespace token_reader_internal {

/// The place of the first byte at or after `at` whose bit is set in `bits`;
/// one is set at or before the span's end.
inline const unsigned char* NextSet(const TokenReader& r, const uint64_t* bits, const unsigned char* at) {
  size_t i = static_cast<size_t>(at - r.bytes.get());
  size_t w = i / 64;
  uint64_t word = bits[w] >> (i % 64);
  if (word != 0) return at + std::countr_zero(word);
  do word = bits[++w];
  while (word == 0);
  return at + (w * 64 + static_cast<size_t>(std::countr_zero(word)) - i);
}

/// The place of the first byte at or after `at` whose bit is clear in
/// `bits`; one is clear at or before the span's end.
inline const unsigned char* NextClear(const TokenReader& r, const uint64_t* bits, const unsigned char* at) {
  size_t i = static_cast<size_t>(at - r.bytes.get());
  size_t w = i / 64;
  uint64_t word = ~bits[w] >> (i % 64);
  if (word != 0) return at + std::countr_zero(word);
  do word = ~bits[++w];
  while (word == 0);
  return at + (w * 64 + static_cast<size_t>(std::countr_zero(word)) - i);
}

/// Takes the next span once the span in hand is read: the bytes behind its
/// end first, then the file's. False, with an empty span, when the file had
/// none left.
bool NextReaderSpan(TokenReader& r);
/// Reads a token whose first character is at `start` and that reaches the
/// end of a span that holds nothing else: a run longer than a span.
bool ReadLongRun(TokenReader& r, const unsigned char* start, Token* token);
/// NextToken for TokenFinding::kSearched.
bool NextSearchedToken(TokenReader& r, Token* token);

/// The place of the first byte at or after `at` whose bit is set in `a` or
/// in `b`; the span's end has one.
inline const unsigned char* NextSetInEither(const TokenReader& r, const uint64_t* a, const uint64_t* b,
                                            const unsigned char* at) {
  size_t i = static_cast<size_t>(at - r.bytes.get());
  size_t w = i / 64;
  uint64_t word = (a[w] | b[w]) >> (i % 64);
  if (word != 0) return at + std::countr_zero(word);
  do {
    ++w;
    word = a[w] | b[w];
  } while (word == 0);
  return at + (w * 64 + static_cast<size_t>(std::countr_zero(word)) - i);
}

}  // namespace token_reader_internal

inline bool NextToken(TokenReader& r, Token* token) {
  using namespace token_reader_internal;
  if (r.look_ahead == common::kEndOfInput) return false;
  if (r.finding == TokenFinding::kSearched) return NextSearchedToken(r, token);
  // The next token is the first that begins at the look-ahead or after it;
  // a skip or a known condition of the first pass may have passed over some.
  size_t k = r.next_token;
  uint32_t from = static_cast<uint32_t>(r.next - r.bytes.get());
  while (k == r.token_count || r.token_edges[2 * k] + 1 < from) {
    if (k != r.token_count) {
      ++k;
      continue;
    }
    // The comments after the span's last token are passed over too.
    if (r.next_brace != r.brace_count) {
      r.comment_offset = r.span_offset + r.braces[r.brace_count - 1];
      r.comment_offset_set = false;
    }
    r.next = r.end;
    if (!NextReaderSpan(r)) {
      r.look_ahead = common::kEndOfInput;
      if (r.comment_open) {
        r.comment_unclosed = true;
        r.comment_offset = r.open_comment;
      }
      return false;
    }
    k = 0;
    from = 0;
  }
  const uint32_t start = r.token_edges[2 * k];
  const uint32_t stop = r.token_edges[2 * k + 1];
  r.next_token = k + 1;
  // The comments passed over on the way.
  while (r.next_brace != r.brace_count && r.braces[r.next_brace] < start) {
    r.comment_offset = r.span_offset + r.braces[r.next_brace++];
    r.comment_offset_set = false;
  }
  const unsigned char* const bytes = r.bytes.get();
  if (bytes + stop == r.end && !r.input_taken) return ReadLongRun(r, bytes + start, token);
  const size_t length = stop - start;
  token->text = reinterpret_cast<const char*>(bytes + start);
  token->length = length < kMaxTokenLength ? length : kMaxTokenLength;
  token->offset = r.span_offset + start;
  if (bytes + stop != r.end) {
    r.look_ahead = bytes[stop];
    r.next = bytes + stop + 1;
  } else {
    r.look_ahead = common::kEndOfInput;
    r.next = bytes + stop;
  }
  return true;
}

}  // namespace translator
