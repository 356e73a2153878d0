// SPDX-License-Identifier: MIT
#include "syllables/number.h"

namespace syllables {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<int16_t> ReadAnyNumber(std::string_view token) {
  size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
    negative = token[i] == '-';
    ++i;
  }
  bool hex = i < token.size() && token[i] == '$';
  if (hex) ++i;
  if (i == token.size()) return std::nullopt;
  uint64_t value = 0;
  const uint64_t limit = hex ? 0xFFFFFFFFu : 2147483647u;
  for (; i < token.size(); ++i) {
    int digit = hex ? HexDigit(token[i]) : (token[i] >= '0' && token[i] <= '9' ? token[i] - '0' : -1);
    if (digit < 0) return std::nullopt;
    value = value * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
    if (value > limit) return std::nullopt;
  }
  // The low 16 bits of the signed value; they do not depend on whether the
  // 32-bit value is taken as signed or unsigned.
  uint16_t low = static_cast<uint16_t>(value);
  if (negative) low = static_cast<uint16_t>(0u - low);
  return static_cast<int16_t>(low);
}

}  // namespace syllables
