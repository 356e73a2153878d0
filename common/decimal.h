// SPDX-License-Identifier: MIT
// Numbers in decimal, written straight into a buffer (for instance the room
// that Writer::Reserve lends).
#pragma once

#include <cstddef>

namespace common {

/// The most characters that PutDecimal writes for a number wider than its
/// columns: a "-" and 19 digits.
inline constexpr size_t kMaxDecimalLength = 20;

/// Writes `n` in decimal at `to`, a "-" in front when negative, and returns
/// the end. A number with fewer characters than `width` is right-aligned in
/// `width` columns, with `fill` in front (zeros only for numbers that are
/// not negative); a wider one takes the room it needs. At most
/// max(width, kMaxDecimalLength) characters.
inline char* PutDecimal(char* to, long long n, size_t width = 0, char fill = ' ') {
  char digits[kMaxDecimalLength];
  size_t length = 0;
  unsigned long long u = static_cast<unsigned long long>(n);
  if (n < 0) u = 0ULL - u;
  do {
    digits[kMaxDecimalLength - ++length] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (n < 0) digits[kMaxDecimalLength - ++length] = '-';
  for (size_t i = length; i < width; ++i) *to++ = fill;
  for (size_t i = kMaxDecimalLength - length; i < kMaxDecimalLength; ++i) *to++ = digits[i];
  return to;
}

}  // namespace common
