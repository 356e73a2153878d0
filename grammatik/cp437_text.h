// SPDX-License-Identifier: MIT
// Unicode text turned into code page 437 as iconv turns it: 0-127 stay
// ASCII, each other character becomes its code page 437 byte, and one that
// code page 437 lacks becomes "?" (a separator for the tools). Every
// character gives exactly one byte, so the offset of a byte is the index of
// its character in the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace grammatik {

/// A character of the text that code page 437 has no byte for.
struct Unmapped {
  /// Its index in the text, the offset of its "?".
  uint64_t offset = 0;
  /// Its code point.
  char32_t code_point = 0;
};

/// A text in code page 437 and what the conversion found on the way.
struct Cp437Text {
  /// One byte for each character of the text.
  std::string bytes;
  /// The characters that became "?", in text order.
  std::vector<Unmapped> unmapped;
  /// The first character that shows the text was decoded wrongly before it
  /// reached us: U+FFFD, or a C1 control (where code page 437 keeps its
  /// umlauts, an editor that read it as Latin-1 shows C1 controls).
  /// Meaningful only when `decoded_wrongly` is set.
  Unmapped first_wrong;
  /// True when the text holds such a character.
  bool decoded_wrongly = false;
};

/// The code page 437 byte of `code_point`, or -1 when there is none.
int Cp437ByteOf(char32_t code_point);

/// Converts `utf8`, which must be valid UTF-8 (as JSON strings are).
Cp437Text ToCp437(std::string_view utf8);

/// Decodes the UTF-8 sequence at `text[i]` (valid UTF-8), moving `i`
/// behind it.
char32_t NextCodePoint(std::string_view text, size_t& i);

}  // namespace grammatik
