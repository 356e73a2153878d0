// SPDX-License-Identifier: MIT
// The character classes and case rules of code page 437 text that the three
// programs share: one table of every byte's class and upper case, read a
// byte at a time.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace common {

/// Byte 26 (Ctrl-Z), the DOS end-of-text mark: a text ends at it.
inline constexpr unsigned char kDosEof = 26;

/// What the programs know of one byte value.
struct ByteTraits {
  /// True for the bytes of which grammar tokens consist; every other byte
  /// separates tokens.
  bool token_char = false;
  /// The byte raised by UpcaseUmlaut.
  unsigned char upcase_umlaut = 0;
};

/// The traits of every byte value, built from the token character set and
/// the case rule.
inline constexpr std::array<ByteTraits, 256> kByteTraits = [] {
  std::array<ByteTraits, 256> t{};
  for (int c = 0; c < 256; ++c) t[c].upcase_umlaut = static_cast<unsigned char>(c);
  // The token characters: punctuation, digits, letters, and ü ä Ä ö Ö Ü ß
  // (129 132 142 148 153 154 225).
  for (unsigned char c : std::string_view("!#$%&(+,-.:^_|")) t[c].token_char = true;
  for (int c = '0'; c <= '9'; ++c) t[c].token_char = true;
  for (int c = 'A'; c <= 'Z'; ++c) t[c].token_char = true;
  for (int c = 'a'; c <= 'z'; ++c) t[c].token_char = true;
  for (int c : {129, 132, 142, 148, 153, 154, 225}) t[c].token_char = true;
  // a-z up to A-Z; ä ö ü (132 148 129) up to Ä Ö Ü (142 153 154).
  for (int c = 'a'; c <= 'z'; ++c) t[c].upcase_umlaut = static_cast<unsigned char>(c - 'a' + 'A');
  t[132].upcase_umlaut = 142;
  t[148].upcase_umlaut = 153;
  t[129].upcase_umlaut = 154;
  return t;
}();

/// True for the bytes of which grammar tokens consist; every other byte
/// separates tokens.
constexpr bool IsTokenChar(unsigned char c) { return kByteTraits[c].token_char; }

/// Raises a-z to A-Z and the small umlauts ä ö ü (132 148 129) to Ä Ö Ü
/// (142 153 154); every other byte, ß and the capitals included, stays.
constexpr unsigned char UpcaseUmlautByte(unsigned char c) { return kByteTraits[c].upcase_umlaut; }

/// Raises only a-z to A-Z; umlauts and all other bytes stay.
constexpr unsigned char UpcaseAsciiByte(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

/// True when `a` and `b` are the same bytes once a-z are raised to A-Z;
/// umlauts and all other bytes must match exactly.
constexpr bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpcaseAsciiByte(static_cast<unsigned char>(a[i])) != UpcaseAsciiByte(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

/// UpcaseUmlautByte on every byte of `s`.
std::string UpcaseUmlaut(std::string_view s);

/// UpcaseUmlaut on `s` itself.
void UpcaseUmlautInPlace(std::string& s);

/// UpcaseAsciiByte on every byte of `s`.
std::string UpcaseAscii(std::string_view s);

}  // namespace common
