// SPDX-License-Identifier: MIT
#include "common/charset.h"

namespace common {

// Applies the byte rules of charset.h to whole strings, never changing their length; the copying
// umlaut form runs the in-place one on its copy.
void UpcaseUmlautInPlace(std::string& s) {
  for (char& c : s) c = static_cast<char>(UpcaseUmlautByte(static_cast<unsigned char>(c)));
}

std::string UpcaseUmlaut(std::string_view s) {
  std::string out(s);
  UpcaseUmlautInPlace(out);
  return out;
}

std::string UpcaseAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(UpcaseAsciiByte(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace common
