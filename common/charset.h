// The character classes and case rules of code page 437 text that the three
// programs share.
#pragma once

#include <string>
#include <string_view>

namespace common {

/// Byte 26 (Ctrl-Z), the DOS end-of-text mark: a text ends at it.
inline constexpr unsigned char kDosEof = 26;

/// True for the bytes of which grammar tokens consist; every other byte
/// separates tokens.
bool IsTokenChar(unsigned char c);

/// Raises a-z to A-Z and the small umlauts ä ö ü (132 148 129) to Ä Ö Ü
/// (142 153 154); every other byte, ß and the capitals included, stays.
std::string UpcaseUmlaut(std::string_view s);

/// UpcaseUmlaut on `s` itself.
void UpcaseUmlautInPlace(std::string& s);

/// Raises only a-z to A-Z; umlauts and all other bytes stay.
std::string UpcaseAscii(std::string_view s);

}  // namespace common
