// SPDX-License-Identifier: MIT
// Decimal digits two at a time, for writing numbers where it is done often.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>

namespace common {

/// "00" to "99": the two digits of n at 2n.
inline constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (size_t n = 0; n < 100; ++n) {
    pairs[2 * n] = static_cast<char>('0' + n / 10);
    pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
  }
  return pairs;
}();

/// Writes the two digits of `n` (0 to 99) at `to`.
inline void PutDigitPair(char* to, unsigned n) { std::memcpy(to, kDigitPairs.data() + size_t{2} * n, 2); }

}  // namespace common
