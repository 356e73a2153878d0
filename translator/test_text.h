// SPDX-License-Identifier: MIT
// Helpers of the translator's unit tests: console and file texts with CR LF
// line ends, and a console in memory.
#pragma once

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "common/writer.h"
#include "translator/token_reader.h"

namespace translator::testing {

/// The lines joined, each followed by CR LF.
inline std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

/// `text` as the token reader delivers it: its first 130 characters.
inline Token TokenOf(std::string_view text) {
  Token token;
  token.length = std::min(text.size(), kMaxTokenLength);
  std::memcpy(token.text, text.data(), token.length);
  return token;
}

/// A console that collects what is written to it.
struct MemoryConsole {
  std::shared_ptr<std::string> text = std::make_shared<std::string>();
  common::Writer writer = common::Writer::ToMemory(text, "console");

  /// Everything written so far.
  const std::string& Text() {
    writer.Flush();
    return *text;
  }
};

}  // namespace translator::testing
