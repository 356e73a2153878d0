// SPDX-License-Identifier: MIT
// The token scanner: the next token of a compiled grammar, read straight
// from the reader's buffered bytes. A token is a run of token characters;
// every other byte separates tokens, and the text ends at the first ^Z.
// The current token points into the reader's buffer, unless it began in one
// span and ended in the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/charset.h"
#include "common/cursor.h"

namespace syllables {

/// Characters of a token beyond this many are dropped.
inline constexpr size_t kMaxTokenLength = 255;

/// The scanner's state for one pass over a file.
struct Scanner {
  /// The cursor of the file being read.
  common::Cursor* in = nullptr;
  /// The end of the bytes of the span in hand that the scanner reads: the
  /// span's end, or the first ^Z in it.
  const unsigned char* stop = nullptr;
  /// True once `stop` is at a ^Z: nothing behind it is read.
  bool marked = false;
  /// The current token's first `length` characters (at most
  /// kMaxTokenLength): in the reader's buffer, or in `held`. Valid until
  /// the next ScanToken.
  const char* token = "";
  /// Length of the current token; 0 only at the end of the input.
  size_t length = 0;
  /// Characters of the current token in the file (more than `length` when
  /// the token was cut).
  uint64_t run = 0;
  /// Offset of the current token's first character.
  uint64_t offset = 0;
  /// The kept characters of a token that went on in the next span.
  char held[kMaxTokenLength];

  std::string_view Token() const { return std::string_view(token, length); }
};

/// Offset of the first byte that the scanner has not passed over; at the
/// end of the input, the size of the text that it read (up to a ^Z).
inline uint64_t ScanOffset(const Scanner& s) { return common::Offset(*s.in); }

/// Makes the run [begin, p), which ends in the bytes in hand, the current
/// token, and goes on behind it.
inline void TakeToken(Scanner& s, const unsigned char* begin, const unsigned char* p) {
  const size_t run = static_cast<size_t>(p - begin);
  s.token = reinterpret_cast<const char*>(begin);
  s.length = run < kMaxTokenLength ? run : kMaxTokenLength;
  s.run = run;
  s.offset = s.in->span_offset + static_cast<uint64_t>(begin - s.in->span);
  s.in->next = p;
}

/// ScanToken where the bytes in hand run out: a token that goes on in the
/// next span, the next span, the end of the input. `p` is where the scan
/// stands.
void ScanTokenSlowly(Scanner& s, const unsigned char* p);

/// Reads the next token; the empty token once the input has ended.
inline void ScanToken(Scanner& s) {
  const unsigned char* p = s.in->next;
  const unsigned char* const end = s.stop;
  while (p < end && !common::IsTokenChar(*p)) ++p;
  const unsigned char* const begin = p;
  while (p < end && common::IsTokenChar(*p)) ++p;
  if (p == end) return ScanTokenSlowly(s, begin);
  TakeToken(s, begin, p);
}

/// Reads the first token of the input from where `input` stands.
void StartScan(Scanner& s, common::Cursor& input);

}  // namespace syllables
