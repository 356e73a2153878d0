// SPDX-License-Identifier: MIT
#include "syllables/scanner.h"

#include <cstring>

#include "common/charset.h"

namespace syllables {
namespace {

// Hands the bytes in hand back to the reader and takes the next ones, cut
// at a ^Z; false when there are none.
bool Fetch(Scanner& s) {
  if (s.marked) return false;
  s.input->Consume(static_cast<size_t>(s.end - s.view));
  s.view_offset += static_cast<uint64_t>(s.end - s.view);
  const std::string_view more = s.input->Available();
  s.view = s.next = reinterpret_cast<const unsigned char*>(more.data());
  s.end = s.view + more.size();
  if (const void* mark = std::memchr(s.view, common::kDosEof, more.size())) {
    s.end = static_cast<const unsigned char*>(mark);
    s.marked = true;
  }
  return !more.empty();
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
  // Separators up to the end of the bytes in hand.
  while (p == s.end) {
    s.next = p;
    if (!Fetch(s)) return NoToken(s);
    p = s.next;
    while (p < s.end && !common::IsTokenChar(*p)) ++p;
  }
  const unsigned char* begin = p;
  while (p < s.end && common::IsTokenChar(*p)) ++p;
  if (p < s.end) return TakeToken(s, begin, p);
  // The token reaches the end of the bytes in hand: its characters so far
  // are kept before the reader takes them back.
  s.offset = s.view_offset + static_cast<uint64_t>(begin - s.view);
  s.token = s.held;
  s.length = 0;
  s.run = 0;
  for (;;) {
    Gather(s, begin, p);
    s.next = p;
    if (!Fetch(s)) return;
    begin = p = s.next;
    while (p < s.end && common::IsTokenChar(*p)) ++p;
    if (p < s.end) {
      Gather(s, begin, p);
      s.next = p;
      return;
    }
  }
}

void StartScan(Scanner& s, common::Reader& input) {
  s.input = &input;
  s.view = s.next = s.end = nullptr;
  s.view_offset = 0;
  s.marked = false;
  ScanToken(s);
}

}  // namespace syllables
