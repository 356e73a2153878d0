// SPDX-License-Identifier: MIT
// The cursor over a reader's input: the span of buffered bytes in hand, the
// position in it, and the one call that takes the next span. Every reader of
// the programs stands on the cursor of its common::Reader; a hot loop
// copies `next` and `end` into locals and stores `next` back when it stops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace common {

class Reader;

/// The span of the input in hand and where reading stands in it.
struct Cursor {
  /// The span's first byte.
  const unsigned char* span = nullptr;
  /// The first byte of the span not yet read.
  const unsigned char* next = nullptr;
  /// One past the span's last byte.
  const unsigned char* end = nullptr;
  /// The offset in the input of the span's first byte.
  uint64_t span_offset = 0;
  /// The reader that fills the cursor.
  Reader* source = nullptr;
};

/// The offset in the input of the next byte not yet read.
inline uint64_t Offset(const Cursor& c) {
  return c.span_offset + static_cast<uint64_t>(c.next - c.span);
}

/// The bytes of the span not yet read.
inline std::string_view Rest(const Cursor& c) {
  return std::string_view(reinterpret_cast<const char*>(c.next), static_cast<size_t>(c.end - c.next));
}

/// Takes the next span in hand; the bytes of the span in hand count as read,
/// whatever `next` says. False at the physical end of the input, where the
/// span in hand is then empty (and stays so on every further call). A
/// failing read throws RunError.
bool NextSpan(Cursor& c);

}  // namespace common
