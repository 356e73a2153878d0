// SPDX-License-Identifier: MIT
// Readers and writers over memory, for the tests and the fuzzers. The input
// is handed over in spans of sizes that a test chooses, so that the step to
// the next span falls wherever a test wants it: inside a token, a comment,
// a line end.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/reader.h"
#include "common/writer.h"

namespace common {

/// The sizes of the spans in which memory input is handed over, taken in
/// turn and from the first again; a size 0 counts as 1. Empty: the whole
/// input as one span.
using SpanSizes = std::vector<size_t>;

/// A reader over `data`, in spans of `spans`.
Reader MemoryReader(std::shared_ptr<const std::string> data, std::string name, SpanSizes spans = {});
/// A reader over a copy of `text`, in spans of `spans`.
Reader MemoryReader(std::string text, std::string name, SpanSizes spans = {});

/// A writer that appends to `*out`. A write that would make it longer than
/// `capacity` bytes fails as a full disk does (the bytes that fit are kept).
Writer MemoryWriter(std::shared_ptr<std::string> out, std::string name,
                    size_t capacity = static_cast<size_t>(-1));

/// Span sizes from 1 to 32 bytes, now and then a large one, as the bytes of
/// `seed` choose them: a fuzzer's input decides where its spans end.
SpanSizes SpanSizesFrom(std::string_view seed);

}  // namespace common
