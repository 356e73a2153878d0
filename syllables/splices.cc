// SPDX-License-Identifier: MIT
#include "syllables/splices.h"

namespace syllables {
namespace {

// Seven bits go into each byte, lowest first, with the top bit set while more follow: 129 becomes
// 0x81 0x01, and 0 still takes one byte.
void PutNumber(GrowingArray<uint8_t>& bytes, uint64_t n) {
  while (n >= 0x80) {
    bytes.push_back(static_cast<uint8_t>(n | 0x80));
    n >>= 7;
  }
  bytes.push_back(static_cast<uint8_t>(n));
}

// `at` must stand at the first byte of a number that PutNumber wrote; it is left just behind that
// number.
uint64_t TakeNumber(const GrowingArray<uint8_t>& bytes, size_t& at) {
  uint64_t n = 0;
  for (int shift = 0;; shift += 7) {
    const uint8_t b = bytes[at++];
    n |= static_cast<uint64_t>(b & 0x7F) << shift;
    if (b < 0x80) return n;
  }
}

}  // namespace

void SpliceList::Add(const Splice& s) {
  PutNumber(bytes_, s.offset - end_);
  // The kind fills the two low bits, so a length must stay below 2^62: length 32 with kMin gives
  // 129.
  PutNumber(bytes_, s.length << 2 | static_cast<uint64_t>(s.kind));
  end_ = s.offset + s.length;
}

bool SpliceWalk::Next(Splice* s) {
  if (at == list.bytes_.size()) return false;
  // Distances count from the end of the splice before, so the walk can only go forward, reading
  // both numbers in the order Add wrote them.
  s->offset = end + TakeNumber(list.bytes_, at);
  const uint64_t length_and_kind = TakeNumber(list.bytes_, at);
  s->length = length_and_kind >> 2;
  s->kind = static_cast<SpliceKind>(length_and_kind & 3);
  end = s->offset + s->length;
  return true;
}

}  // namespace syllables
