// SPDX-License-Identifier: MIT
#include "translator/token_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "common/charset.h"

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>
#define GW_READER_X86 1
#endif

namespace translator {
namespace {

// The end of the file reads as a separator.
static_assert(!common::IsTokenChar(static_cast<unsigned char>(common::kEndOfInput)));
// The marks are the comment's opening and two token characters.
static_assert(!common::IsTokenChar('{') && common::IsTokenChar('(') && common::IsTokenChar('#'));

bool IsTokenByte(int c) { return common::IsTokenChar(static_cast<unsigned char>(c)); }

// Bytes behind a span that can be read: a token's room, and sixteen bytes
// for a store of a whole vector.
constexpr size_t kRoomBehindSpan = kMaxTokenLength + kTokenRoomBehind + 16;

// The places that ListPlaces may write past the last one.
constexpr size_t kListSlack = 8;

// UpcaseUmlautByte of `n` bytes from `from` into `to`, a byte at a time.
void UpcaseIntoScalar(unsigned char* to, const unsigned char* from, size_t n) {
  for (size_t i = 0; i < n; ++i) to[i] = common::UpcaseUmlautByte(from[i]);
}

#if defined(GW_READER_X86)
// The same, sixteen bytes at a time: a-z down by 32, and the three small
// umlauts up to their capitals.
__attribute__((target("sse2"))) void UpcaseIntoSse2(unsigned char* to, const unsigned char* from, size_t n) {
  static_assert(common::UpcaseUmlautByte(132) == 142 && common::UpcaseUmlautByte(148) == 153 &&
                common::UpcaseUmlautByte(129) == 154);
  size_t i = 0;
  for (; n - i >= 16; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    const __m128i small = _mm_sub_epi8(v, _mm_set1_epi8('a'));
    const __m128i letter = _mm_cmpeq_epi8(_mm_min_epu8(small, _mm_set1_epi8(25)), small);
    __m128i raise = _mm_and_si128(letter, _mm_set1_epi8(-32));
    raise = _mm_or_si128(raise, _mm_and_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(132))),
                                              _mm_set1_epi8(142 - 132)));
    raise = _mm_or_si128(raise, _mm_and_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(148))),
                                              _mm_set1_epi8(153 - 148)));
    raise = _mm_or_si128(raise, _mm_and_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(129))),
                                              _mm_set1_epi8(154 - 129)));
    v = _mm_add_epi8(v, raise);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), v);
  }
  UpcaseIntoScalar(to + i, from + i, n - i);
}
#endif

void UpcaseInto(unsigned char* to, const unsigned char* from, size_t n) {
#if defined(GW_READER_X86)
  if (common::ActiveClassifierPath() != common::ClassifierPath::kScalar) return UpcaseIntoSse2(to, from, n);
#endif
  UpcaseIntoScalar(to, from, n);
}

// Clears the bits of the places `from` to before `to`.
void ClearBits(uint64_t* bits, size_t from, size_t to) {
  for (; from < to && from % 64 != 0; ++from) bits[from / 64] &= ~(uint64_t{1} << (from % 64));
  for (; to - from >= 64 && from < to; from += 64) bits[from / 64] = 0;
  for (; from < to; ++from) bits[from / 64] &= ~(uint64_t{1} << (from % 64));
}

// Clears the token bits of the comments among the first `end` bytes, and
// notes where each begins; a comment may be open from the span before.
void MaskComments(TokenReader& r, size_t end) {
  const unsigned char* const bytes = r.bytes.get();
  r.brace_count = 0;
  r.next_brace = 0;
  size_t at = 0;
  for (;;) {
    if (!r.comment_open) {
      const void* brace = std::memchr(bytes + at, '{', end - at);
      if (brace == nullptr) return;
      at = static_cast<size_t>(static_cast<const unsigned char*>(brace) - bytes);
      r.braces[r.brace_count++] = static_cast<uint32_t>(at);
      r.comment_open = true;
      r.open_comment = r.span_offset + at;
    }
    const void* close = std::memchr(bytes + at, '}', end - at);
    const size_t after = close == nullptr ? end : static_cast<size_t>(static_cast<const unsigned char*>(close) - bytes) + 1;
    ClearBits(r.token_bits.get(), at, after);
    if (close == nullptr) return;
    r.comment_open = false;
    at = after;
  }
}

// Writes the places of the bits set in `bits` behind `base` to `to`, eight
// at a time whatever their number (most words of a grammar hold fewer than
// eight tokens, and a store costs less than a mispredicted branch); returns
// how many bits are set. `to` has room for seven places more.
size_t ListPlaces(uint64_t bits, uint32_t base, uint32_t* to) {
  size_t count = 0;
  do {
#pragma GCC unroll 8
    for (size_t j = 0; j < 8; ++j) {
      to[count] = base + static_cast<uint32_t>(std::countr_zero(bits));
      count += bits != 0;
      bits &= bits - 1;
    }
  } while (bits != 0);
  return count;
}

// The places where the runs of token bits among the first `end` bytes
// begin and end, in turn, into the span's token edges; a run that reaches
// `end` ends there.
void ListTokens(TokenReader& r, size_t end) {
  const uint64_t* const bits = r.token_bits.get();
  uint32_t* const edges = r.token_edges.get();
  size_t n = 0;
  uint64_t carry = 0;
  const size_t words = common::ClassWords(end);
  for (size_t w = 0; w < words; ++w) {
    uint64_t t = bits[w];
    if (w + 1 == words && end % 64 != 0) t &= (uint64_t{1} << (end % 64)) - 1;
    // A bit that differs from the one before begins or ends a run.
    const uint64_t changes = t ^ (t << 1 | carry);
    carry = t >> 63;
    n += ListPlaces(changes, static_cast<uint32_t>(w * 64), edges + n);
  }
  if (n % 2 != 0) edges[n++] = static_cast<uint32_t>(end);
  r.token_count = n / 2;
  r.next_token = 0;
}

void SetBit(uint64_t* bits, size_t i) { bits[i / 64] |= uint64_t{1} << (i % 64); }
void ClearBit(uint64_t* bits, size_t i) { bits[i / 64] &= ~(uint64_t{1} << (i % 64)); }

// The place after the last separator among the `n` bytes classified in
// `token_bits`, or 0 when all are token characters.
size_t AfterLastSeparator(const uint64_t* token_bits, size_t n) {
  size_t w = common::ClassWords(n);
  // Bits past n in the last word count as token characters here.
  uint64_t separators = ~token_bits[w - 1];
  if (n % 64 != 0) separators &= (uint64_t{1} << (n % 64)) - 1;
  for (;;) {
    if (separators != 0) return (w - 1) * 64 + static_cast<size_t>(64 - std::countl_zero(separators));
    if (--w == 0) return 0;
    separators = ~token_bits[w - 1];
  }
}

// The place of the first byte from `at` to before `end` whose bit is set
// in `bits`, or `end` when there is none.
const unsigned char* SetBefore(const TokenReader& r, const uint64_t* bits, const unsigned char* at,
                               const unsigned char* end) {
  const unsigned char* const bytes = r.bytes.get();
  const size_t i = static_cast<size_t>(at - bytes);
  const size_t last = static_cast<size_t>(end - bytes);
  size_t w = i / 64;
  uint64_t word = bits[w] & (~uint64_t{0} << (i % 64));
  while (word == 0) {
    if (++w > last / 64) return end;
    word = bits[w];
  }
  const size_t place = w * 64 + static_cast<size_t>(std::countr_zero(word));
  return place < last ? bytes + place : end;
}

}  // namespace

namespace token_reader_internal {


bool NextReaderSpan(TokenReader& r) {
  unsigned char* const bytes = r.bytes.get();
  // The bytes behind the span's end begin the next.
  const size_t moved = static_cast<size_t>(r.filled - r.end);
  r.span_offset += static_cast<uint64_t>(r.end - bytes);
  std::memmove(bytes, r.end, moved);
  size_t n = moved;
  common::Cursor& c = r.file.cursor();
  while (n < r.capacity && !r.input_taken) {
    if (c.next == c.end && !common::NextSpan(c)) {
      r.input_taken = true;
      break;
    }
    const size_t take = std::min(r.capacity - n, static_cast<size_t>(c.end - c.next));
    UpcaseInto(bytes + n, c.next, take);
    c.next += take;
    n += take;
  }
  r.filled = bytes + n;
  r.next = bytes;
  common::ClassifyTokenBytes(bytes, n, kReaderMarks, r.token_bits.get(), r.marked_bits.get());
  r.token_bits[common::ClassWords(n)] = 0;
  r.marked_bits[common::ClassWords(n)] = 0;
  // The span ends after its last separator, unless the file ends with it
  // or it holds one run.
  size_t end = n;
  if (!r.input_taken) {
    const size_t cut = AfterLastSeparator(r.token_bits.get(), n);
    if (cut != 0) end = cut;
  }
  r.end = bytes + end;
  MaskComments(r, end);
  if (r.finding == TokenFinding::kListed) ListTokens(r, end);
  ClearBit(r.token_bits.get(), end);
  SetBit(r.marked_bits.get(), end);
  return n != 0;
}

bool ReadLongRun(TokenReader& r, const unsigned char* start, Token* token) {
  token->offset = r.span_offset + static_cast<uint64_t>(start - r.bytes.get());
  size_t length = 0;
  const unsigned char* stop = r.end;
  for (;;) {
    const size_t keep = std::min(kMaxTokenLength - length, static_cast<size_t>(stop - start));
    std::memcpy(r.long_run + length, start, keep);
    length += keep;
    // A span that holds one run and no separator goes on in the next.
    if (stop != r.end || r.input_taken) break;
    r.next = r.end;
    if (!NextReaderSpan(r)) {
      stop = r.end;
      break;
    }
    start = r.bytes.get();
    stop = start;
    if ((r.token_bits[0] & 1) != 0) {
      stop = NextClear(r, r.token_bits.get(), start);
      r.next_token = 1;
    }
  }
  token->text = r.long_run;
  token->length = length;
  if (stop != r.end) {
    r.look_ahead = *stop;
    r.next = stop + 1;
  } else {
    r.look_ahead = common::kEndOfInput;
    r.next = stop;
  }
  return true;
}

bool NextSearchedToken(TokenReader& r, Token* token) {
  // The token begins at the look-ahead or after it; the bit of a comment's
  // byte is clear.
  const unsigned char* start = r.next == r.bytes.get() ? r.next : r.next - 1;
  for (;;) {
    start = SetBefore(r, r.token_bits.get(), start, r.end);
    if (start != r.end) break;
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
    start = r.bytes.get();
  }
  const unsigned char* const bytes = r.bytes.get();
  const uint32_t at = static_cast<uint32_t>(start - bytes);
  while (r.next_brace != r.brace_count && r.braces[r.next_brace] < at) {
    r.comment_offset = r.span_offset + r.braces[r.next_brace++];
    r.comment_offset_set = false;
  }
  const unsigned char* const stop = NextClear(r, r.token_bits.get(), start);
  if (stop == r.end && !r.input_taken) return ReadLongRun(r, start, token);
  const size_t length = static_cast<size_t>(stop - start);
  token->text = reinterpret_cast<const char*>(start);
  token->length = length < kMaxTokenLength ? length : kMaxTokenLength;
  token->offset = r.span_offset + at;
  if (stop != r.end) {
    r.look_ahead = *stop;
    r.next = stop + 1;
  } else {
    r.look_ahead = common::kEndOfInput;
    r.next = stop;
  }
  return true;
}

}  // namespace token_reader_internal

TokenReader StartTokenReader(common::Reader file, size_t span_size, TokenFinding finding) {
  TokenReader r{std::move(file)};
  r.capacity = std::max<size_t>(span_size, 1);
  r.finding = finding;
  r.bytes = std::make_unique<unsigned char[]>(r.capacity + kRoomBehindSpan);
  const size_t words = common::ClassWords(r.capacity) + 2;
  r.token_bits = std::make_unique<uint64_t[]>(words);
  r.marked_bits = std::make_unique<uint64_t[]>(words);
  // A span of n bytes has at most n / 2 + 1 runs and comments.
  const size_t places = r.capacity / 2 + 2 + kListSlack;
  if (finding == TokenFinding::kListed) r.token_edges = std::make_unique<uint32_t[]>(2 * places);
  r.braces = std::make_unique<uint32_t[]>(places);
  r.next = r.end = r.filled = r.bytes.get();
  if (token_reader_internal::NextReaderSpan(r)) {
    r.look_ahead = *r.next++;
  } else {
    r.look_ahead = common::kEndOfInput;
  }
  return r;
}

bool AtEndOfSource(TokenReader& r) {
  if (IsTokenByte(r.look_ahead)) return false;
  // A "{" in the look-ahead is the byte before the first one passed over.
  // The test passes over bytes only right after a token, so the "{" is
  // noted once, before the first byte passed over.
  if (r.look_ahead == '{' && !r.comment_offset_set) {
    r.comment_offset = ReadOffset(r) - 1;
    r.comment_offset_set = true;
  }
  for (;;) {
    if (r.next == r.end && !token_reader_internal::NextReaderSpan(r)) return true;
    const unsigned char c = *r.next;
    if (c == common::kDosEof) return true;
    if (c > 32) return false;
    ++r.next;
  }
}

}  // namespace translator
