// SPDX-License-Identifier: MIT
// Helpers of the translator's tests: console and file texts with CR LF line
// ends, tokens made from text, and a console in memory.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "common/testing/memory_io.h"
#include "common/writer.h"
#include "translator/token_reader.h"

namespace translator::testing {

/// The lines joined, each followed by CR LF.
std::string Lines(std::initializer_list<std::string_view> lines);

/// `text` as the token reader delivers it: its first 130 characters.
Token TokenOf(std::string_view text);

/// A console that collects what is written to it.
struct MemoryConsole {
  /// Where the writer's bytes go.
  std::shared_ptr<std::string> text = std::make_shared<std::string>();
  /// The console to write to.
  common::Writer writer = common::MemoryWriter(text, "console");

  /// Everything written so far.
  const std::string& Text();
};

}  // namespace translator::testing
