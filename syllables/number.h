// SPDX-License-Identifier: MIT
// How a grammar token reads as a number: an optional sign, then decimal
// digits up to 2147483647 or "$" and hexadecimal digits that fit in 32 bits;
// the number taken is the low 16 bits of the value, as a signed count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace syllables {

/// ReadNumber for every token: signs, "$" and long digit runs included.
std::optional<int16_t> ReadAnyNumber(std::string_view token);

/// The number that `token` reads as, or nullopt when it is not one (the
/// empty token included). Short runs of decimal digits, the references and
/// counts of a grammar, are read here, and tokens that cannot be numbers
/// are turned away here; the rest goes to ReadAnyNumber.
inline std::optional<int16_t> ReadNumber(std::string_view token) {
  const size_t n = token.size();
  if (n == 0) return std::nullopt;
  const char first = token[0];
  if (first >= '0' && first <= '9' && n <= 9) {
    // Up to 9 digits stay below the decimal limit; behind a leading digit
    // only digits may follow. The first four are taken one by one.
    uint32_t value = static_cast<uint32_t>(first - '0');
    for (size_t i = 1; i < 4; ++i) {
      if (i == n) return static_cast<int16_t>(static_cast<uint16_t>(value));
      const unsigned digit = static_cast<unsigned>(token[i] - '0');
      if (digit > 9) return std::nullopt;
      value = value * 10 + digit;
    }
    for (size_t i = 4; i < n; ++i) {
      const unsigned digit = static_cast<unsigned>(token[i] - '0');
      if (digit > 9) return std::nullopt;
      value = value * 10 + digit;
    }
    return static_cast<int16_t>(static_cast<uint16_t>(value));
  }
  if ((first >= '0' && first <= '9') || first == '+' || first == '-' || first == '$')
    return ReadAnyNumber(token);
  return std::nullopt;
}

}  // namespace syllables
