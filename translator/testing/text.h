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
#include <thread>

#include "common/reader.h"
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

/// A source of `size` bytes or a little more, the same for the same `seed`:
/// tokens of every length up to 200, some holding a "(" or "#" inside,
/// conditions, sharps alone, comments (some long, the last one never
/// closed), byte 26 and other separators.
std::string MixedText(uint64_t seed, size_t size);

/// A reader of `text` from a file, as the passes read: its buffer is
/// refilled every 64 KB.
common::Reader FileReaderOf(const std::string& text);

/// Hands `text` over to a reader in spans of 1 to 300 bytes, the sizes
/// chosen by `seed`, so that a span ends inside tokens, comments and runs
/// of blanks: the spans are the packets of a socket that a thread of its
/// own fills.
class SpannedText {
 public:
  SpannedText(std::string text, uint64_t seed);
  SpannedText(const SpannedText&) = delete;
  SpannedText& operator=(const SpannedText&) = delete;
  /// Stops the thread once the reader is done or gone.
  ~SpannedText();

  /// The reader of the text; to be taken once.
  common::Reader Take();

 private:
  /// The socket's end that the thread writes to, and the reader's.
  int write_end_ = -1;
  int read_end_ = -1;
  std::thread writer_;
};

}  // namespace translator::testing
