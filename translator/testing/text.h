// SPDX-License-Identifier: MIT
// Helpers of the translator's tests: console and file texts with CR LF line
// ends, tokens made from text, a console in memory, long mixed sources, and
// readers that hand a text over as a file does or in small spans.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "common/reader.h"
#include "common/testing/memory_io.h"
#include "common/writer.h"
#include "translator/kinds.h"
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
  /// The diagnostics' sink that writes on it.
  Console report{writer};

  /// Everything written so far.
  const std::string& Text();
};

/// A source of `size` bytes or a little more, the same for the same `seed`:
/// tokens of every length up to 200, some holding a "(" or "#" inside,
/// conditions, sharps alone, comments (some long, the last one never
/// closed), byte 26 and other separators.
std::string MixedText(uint64_t seed, size_t size);

/// A reader of `text` from a file, as the passes read: its buffer is
/// refilled every 64 KB.
common::Reader FileReaderOf(const std::string& text);

/// Span sizes of 1 to 300 bytes, most of them below 18, chosen by `seed`,
/// for a memory reader (common::MemoryReader) whose spans end inside
/// tokens, comments and runs of blanks.
common::SpanSizes SmallSpans(uint64_t seed);

}  // namespace translator::testing
