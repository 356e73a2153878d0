// How a grammar token reads as a number: an optional sign, then decimal
// digits up to 2147483647 or "$" and hexadecimal digits that fit in 32 bits;
// the number taken is the low 16 bits of the value, as a signed count.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace syllables {

/// The number that `token` reads as, or nullopt when it is not one (the
/// empty token included).
std::optional<int16_t> ReadNumber(std::string_view token);

/// a + b, held at 32767 and -32768 instead of wrapping around.
inline int16_t SaturatingAdd(int16_t a, int16_t b) {
  int sum = int{a} + int{b};
  if (sum > INT16_MAX) return INT16_MAX;
  if (sum < INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(sum);
}

}  // namespace syllables
