// SPDX-License-Identifier: MIT
#include "grammatik/pcg32.h"

namespace grammatik {

Pcg32::Pcg32(uint64_t seed, uint64_t stream) : increment_((stream << 1) | 1) {
  Next();
  state_ += seed;
  Next();
}

uint32_t Pcg32::Next() {
  const uint64_t old = state_;
  state_ = old * 6364136223846793005ull + increment_;
  const auto shifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
  const auto rotation = static_cast<uint32_t>(old >> 59);
  return (shifted >> rotation) | (shifted << ((32 - rotation) & 31));
}

uint32_t Pcg32::Below(uint32_t bound) {
  // 2^32 mod bound outputs at the bottom would be drawn once more often.
  const uint32_t threshold = (0u - bound) % bound;
  for (;;) {
    const uint32_t r = Next();
    if (r >= threshold) return r % bound;
  }
}

}  // namespace grammatik
