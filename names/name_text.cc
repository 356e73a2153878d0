#include "names/name_text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace names {

namespace {

// The first byte in memory is the lowest byte of a word read with memcpy.
static_assert(std::endian::native == std::endian::little);

// The index of the first CR or 26 among the `n` bytes at `p`, or `n` when
// there is none. Looks at eight bytes at a time: a byte equal to CR or 26
// becomes 0 after the exclusive or, and the lowest flagged byte of a word
// is exactly the first such byte.
size_t FindLineEnd(const char* p, size_t n) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHighs = 0x8080808080808080ULL;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    uint64_t cr = word ^ (kOnes * '\r');
    uint64_t eot = word ^ (kOnes * kEndOfText);
    uint64_t hit = ((cr - kOnes) & ~cr & kHighs) | ((eot - kOnes) & ~eot & kHighs);
    if (hit != 0) return i + static_cast<size_t>(__builtin_ctzll(hit) >> 3);
  }
  for (; i < n; ++i)
    if (p[i] == '\r' || p[i] == kEndOfText) return i;
  return n;
}

}  // namespace

void ReadNameLine(common::Reader& text, std::string& line) {
  line.clear();
  for (;;) {
    std::string_view run = text.Available();
    if (run.empty()) return;  // the physical end
    size_t end = FindLineEnd(run.data(), run.size());
    if (line.size() < kMaxLineLength)
      line.append(run.data(), std::min(end, kMaxLineLength - line.size()));
    text.Consume(end);
    if (end == run.size()) continue;     // the line goes on in the next block
    if (run[end] == kEndOfText) return;  // a 26 is never passed
    text.Consume(1);                     // the CR
    if (text.Peek() == '\n') text.Get();
    return;
  }
}

bool OnlyBlanksLeft(common::Reader& text) {
  for (;;) {
    int c = text.Peek();
    if (c == common::kEndOfInput || c == kEndOfText) return true;
    if (c > 32) return false;
    text.Get();
  }
}

}  // namespace names
