// SPDX-License-Identifier: MIT
#include "syllables/scanner.h"

#include <cstring>

#include "common/charset.h"

namespace syllables {
namespace {

// Sets the end of the bytes to read in the span in hand: at its end, or at
// a ^Z in it.
void Limit(Scanner& s) {
  const common::Cursor& in = *s.in;
  s.stop = in.end;
  if (in.next == in.end) return;
  if (const void* mark = std::memchr(in.next, common::kDosEof, static_cast<size_t>(in.end - in.next))) {
    s.stop = static_cast<const unsigned char*>(mark);
    s.marked = true;
  }
}

// Takes the next span, cut at a ^Z; false when there is none.
bool Fetch(Scanner& s) {
  if (s.marked || !common::NextSpan(*s.in)) return false;
  Limit(s);
  return true;
}

// The empty token at the end of the input.
void NoToken(Scanner& s) {
  s.token = s.held;
  s.length = 0;
  s.run = 0;
  s.offset = ScanOffset(s);
}

// Adds the bytes [from, to) to the token gathered in `held`.
void Gather(Scanner& s, const unsigned char* from, const unsigned char* to) {
  const size_t n = static_cast<size_t>(to - from);
  const size_t keep = n < kMaxTokenLength - s.length ? n : kMaxTokenLength - s.length;
  if (keep > 0) std::memcpy(s.held + s.length, from, keep);
  s.length += keep;
  s.run += n;
}

}  // namespace

void ScanTokenSlowly(Scanner& s, const unsigned char* p) {
  common::Cursor& in = *s.in;
  // Separators up to the end of the bytes in hand.
  while (p == s.stop) {
    in.next = p;
    if (!Fetch(s)) return NoToken(s);
    p = in.next;
    while (p < s.stop && !common::IsTokenChar(*p)) ++p;
  }
  const unsigned char* begin = p;
  while (p < s.stop && common::IsTokenChar(*p)) ++p;
  if (p < s.stop) return TakeToken(s, begin, p);
  // The token reaches the end of the bytes in hand: its characters so far
  // are kept before the next span is taken.
  s.offset = in.span_offset + static_cast<uint64_t>(begin - in.span);
  s.token = s.held;
  s.length = 0;
  s.run = 0;
  for (;;) {
    Gather(s, begin, p);
    in.next = p;
    if (!Fetch(s)) return;
    begin = p = in.next;
    while (p < s.stop && common::IsTokenChar(*p)) ++p;
    if (p < s.stop) {
      Gather(s, begin, p);
      in.next = p;
      return;
    }
  }
}

void StartScan(Scanner& s, common::Cursor& input) {
  s.in = &input;
  s.marked = false;
  Limit(s);
  ScanToken(s);
}

}  // namespace syllables
