// SPDX-License-Identifier: MIT
#include "grammatik/dot.h"

#include "common/console.h"

namespace grammatik {

// The result begins and ends with a double quote, so an empty text gives a pair of quotes.
std::string DotString(std::string_view text) {
  std::string quoted = "\"";
  quoted.reserve(text.size() + 2);
  for (char ch : text) {
    switch (ch) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '&':
        quoted += "&amp;";
        break;
      case '\n':
        quoted += "\\n";
        break;
      default:
        // Both comparisons go through unsigned char because plain char may be signed: byte 0x84
        // would then be negative, fall below 0x20 and come out as "?" instead of being converted.
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) {
          quoted += '?';
        } else if (static_cast<unsigned char>(ch) >= 0x80) {
          quoted += common::Cp437ToUtf8(std::string_view(&ch, 1));
        } else {
          quoted += ch;
        }
        break;
    }
  }
  quoted += '"';
  return quoted;
}

}  // namespace grammatik
