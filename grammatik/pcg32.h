// SPDX-License-Identifier: MIT
// PCG32 (O'Neill's permuted congruential generator, XSH RR, 64-bit state,
// 32-bit output): the same numbers from the same seed on every machine and
// library, which the standard distributions do not promise.
#pragma once

#include <cstdint>

namespace grammatik {

class Pcg32 {
 public:
  /// The stream that `grammatik beispiel` draws from; the seed chooses
  /// the start.
  static constexpr uint64_t kStream = 54;

  /// Seeded as the reference code's pcg32_srandom(seed, stream).
  explicit Pcg32(uint64_t seed, uint64_t stream = kStream);

  /// The next 32 random bits.
  uint32_t Next();

  /// A number drawn with equal chance among 0 .. bound - 1 (`bound` not
  /// zero), by rejecting the few outputs that would favour some.
  uint32_t Below(uint32_t bound);

 private:
  uint64_t state_ = 0;
  uint64_t increment_ = 0;
};

}  // namespace grammatik
