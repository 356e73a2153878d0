// SPDX-License-Identifier: MIT
#include "translator/testing/text.h"

#include <algorithm>
#include <cstring>

namespace translator::testing {

std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

Token TokenOf(std::string_view text) {
  Token token;
  token.length = std::min(text.size(), kMaxTokenLength);
  std::memcpy(token.text, text.data(), token.length);
  return token;
}

const std::string& MemoryConsole::Text() {
  writer.Flush();
  return *text;
}

}  // namespace translator::testing
