#include "translator/lexer.h"

#include <bit>
#include <cstring>
#include <string_view>
#include <utility>

#include "translator/token_bytes.h"

namespace translator {
namespace {

bool IsTokenByte(int c) { return c != common::kEndOfInput && kTokenByteUpper[c] != 0; }

// ---------------------------------------------------------------------------
// Byte by byte: the plain reading of the source, which handles every case,
// the ends of the reader's buffer included.

// Forgets the stretch read ahead, which then holds no token.
void DropReadAhead(TokenSource& s) {
  s.ahead_begin = s.next;
  s.ahead_size = 0;
  s.ahead_last_word = 0;
  s.ahead_word = 0;
  s.ahead_pending = 0;
}

// Asks the reader for its next bytes, once those handed out are all read.
// False at the physical end of the file.
bool Refill(TokenSource& s) {
  s.reader.Consume(static_cast<size_t>(s.end - s.view_begin));
  std::string_view v = s.reader.Available();
  s.view_begin = s.next = reinterpret_cast<const unsigned char*>(v.data());
  s.end = s.next + v.size();
  // The stretch read ahead lay in the bytes given back.
  DropReadAhead(s);
  return !v.empty();
}

// The next byte of the file, or common::kEndOfInput at its physical end.
int ReadByte(TokenSource& s) {
  if (s.next == s.end && !Refill(s)) return common::kEndOfInput;
  return *s.next++;
}

// The byte ReadByte would return next, without reading it.
int PeekByte(TokenSource& s) {
  if (s.next == s.end && !Refill(s)) return common::kEndOfInput;
  return *s.next;
}

bool NextTokenByteByByte(TokenSource& s, Token* token) {
  int c = s.look_ahead;
  // Separators and comments.
  while (!IsTokenByte(c)) {
    if (c == common::kEndOfInput) return false;
    if (c == '{') {
      do {
        c = ReadByte(s);
      } while (c != '}' && c != common::kEndOfInput);
      if (c == common::kEndOfInput) {
        s.look_ahead = c;
        return false;
      }
    }
    c = ReadByte(s);
  }
  // The run of token characters; what does not fit is read and dropped.
  size_t n = 0;
  do {
    if (n < kMaxTokenLength) token->text[n++] = static_cast<char>(kTokenByteUpper[c]);
    c = ReadByte(s);
  } while (IsTokenByte(c));
  token->length = n;
  s.look_ahead = c;
  return true;
}

// ---------------------------------------------------------------------------
// A stretch at a time: the usual case. The tokens of a stretch are found
// from one bit per byte, all at once; a token or a comment that runs past
// the stretch, and the ends of the reader's buffer, are left to the byte by
// byte reading.

// Clears the bits of bytes `from` to `to` - 1.
void ClearBits(uint64_t* bits, size_t from, size_t to) {
  while (from < to) {
    size_t bit = from % 64;
    size_t n = to - from < 64 - bit ? to - from : 64 - bit;
    uint64_t mask = (n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1) << bit;
    bits[from / 64] &= ~mask;
    from += n;
  }
}

// The position of the first `c` in bytes `at` to `size` - 1 of `base`, or
// `size`.
size_t Find(const unsigned char* base, size_t at, size_t size, char c) {
  const void* found = std::memchr(base + at, c, size - at);
  return found == nullptr ? size : static_cast<size_t>(static_cast<const unsigned char*>(found) - base);
}

// Reads a stretch ahead from `next` and finds the edges of its tokens. Only
// when the look-ahead is a separator, so that a token at the stretch's first
// byte begins there, and a "{" in it opens a comment at the stretch's first
// byte. False when there was nothing to read ahead.
bool ReadStretch(TokenSource& s) {
  if (IsTokenByte(s.look_ahead) || s.look_ahead == common::kEndOfInput || s.next == s.end)
    return false;
  ReadAhead& a = *s.ahead;
  const unsigned char* base = s.next;
  size_t size = static_cast<size_t>(s.end - base);
  if (size > ReadAhead::kSize) size = ReadAhead::kSize;
  uint64_t* bits = a.token_bits;
  ClassifyTokenBytes(base, size, {a.upper, a.token_bits, a.marks});
  std::memset(a.upper + size, 0, sizeof a.upper - size);

  // Comments: every "{" outside a comment opens one, and the first "}" after
  // it closes it. Their bytes are no tokens.
  size_t at = 0;
  if (s.look_ahead != '{') at = Find(base, 0, size, '{');
  while (at < size) {
    size_t close = Find(base, at, size, '}');
    ClearBits(bits, at, close);
    if (close == size) break;
    at = Find(base, close + 1, size, '{');
  }

  // A token begins at a token character after a separator and ends at a
  // separator after a token character. The byte before the stretch is the
  // look-ahead, a separator.
  uint64_t carry = 0;
  for (size_t word = 0; word <= size / 64; ++word) {
    uint64_t b = bits[word];
    a.edges[word] = b ^ (b << 1 | carry);
    carry = b >> 63;
  }
  s.ahead_begin = base;
  s.ahead_size = size;
  s.ahead_last_word = size / 64;
  s.ahead_word = 0;
  s.ahead_pending = a.edges[0];
  return true;
}

// True when word `word` of the stretch may hold part of a token longer than
// kLongestPassedOver. Such a token holds 64 token characters from a
// multiple of 32 on: a whole word, or the upper half of one word and the
// lower half of the next.
bool MayHoldLongToken(const ReadAhead& a, size_t word, size_t last) {
  constexpr uint64_t kHalf = 0xFFFFFFFF;
  static_assert(kLongestPassedOver + 1 >= 64 + 31, "a longer token holds such 64 bits");
  uint64_t bits = a.token_bits[word];
  if (bits == ~uint64_t{0}) return true;
  return word < last && bits >> 32 == kHalf && (a.token_bits[word + 1] & kHalf) == kHalf;
}

// Passes over the whole tokens of the stretch that begin with neither "("
// nor "#" and lie in no word that may hold a long token, up to the first
// other one, as NextToken would.
void PassOverPlainTokens(TokenSource& s) {
  const ReadAhead& a = *s.ahead;
  const size_t last = s.ahead_last_word;
  size_t word = s.ahead_word;
  uint64_t edges = s.ahead_pending;
  // Where the last token passed over ends, and the edges after it.
  size_t stop = ReadAhead::kSize + 1;
  size_t stop_word = word;
  uint64_t after_stop = edges;
  for (;;) {
    if (MayHoldLongToken(a, word, last)) break;
    uint64_t bits = a.token_bits[word];
    uint64_t stops = edges & ~bits;
    // A run that reaches the end of the stretch may go on behind it.
    if (word == last) stops &= (uint64_t{1} << (s.ahead_size % 64)) - 1;
    uint64_t notable = edges & bits & a.marks[word];
    if (notable != 0) stops &= (notable & (0 - notable)) - 1;
    if (stops != 0) {
      int top = 63 - std::countl_zero(stops);
      stop = word * 64 + static_cast<size_t>(top);
      stop_word = word;
      after_stop = top == 63 ? 0 : edges & (~uint64_t{0} << (top + 1));
    }
    if (notable != 0 || word == last) break;
    edges = a.edges[++word];
  }
  if (stop > ReadAhead::kSize) return;
  s.ahead_word = stop_word;
  s.ahead_pending = after_stop;
  s.look_ahead = s.ahead_begin[stop];
  s.next = s.ahead_begin + stop + 1;
}

}  // namespace

TokenSource StartTokenSource(common::Reader reader) {
  TokenSource source{std::move(reader)};
  source.look_ahead = ReadByte(source);
  return source;
}

bool NextTokenBeyondReadAhead(TokenSource& source, Token* token) {
  if (ReadStretch(source) && TakeTokenReadAhead(source, token)) return true;
  bool found = NextTokenByteByByte(source, token);
  DropReadAhead(source);
  return found;
}

bool SkipToNotableToken(TokenSource& source, Token* token) {
  for (;;) {
    PassOverPlainTokens(source);
    if (!NextToken(source, token)) return false;
    if (token->length > kLongestPassedOver || token->text[0] == '(' || token->text[0] == '#')
      return true;
  }
}

bool AtEndOfSource(TokenSource& source) {
  if (IsTokenByte(source.look_ahead)) return false;
  for (;;) {
    int c = PeekByte(source);
    if (c == common::kEndOfInput || c == kEndOfFileMark) return true;
    if (c > 32) return false;
    ++source.next;
  }
}

}  // namespace translator
