// SPDX-License-Identifier: MIT
// What the programs need to know of UTF-8: the shape of a sequence from its
// lead byte, for the keyboard of a UTF-8 terminal and for telling a text
// saved as UTF-8 from one in code page 437.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace common {

/// The shape of the UTF-8 sequence that begins with one lead byte.
struct Utf8Lead {
  /// The sequence's length in bytes, 2 to 4; 0 for a byte that begins
  /// no multi-byte sequence (ASCII, a continuation byte, C0, C1, F5..FF).
  int length = 0;
  /// The range the second byte must lie in, which rules out overlong
  /// forms, the surrogates and code points past U+10FFFF.
  unsigned char second_min = 0;
  unsigned char second_max = 0;
};

/// The shape of the sequence that `lead` begins.
Utf8Lead Utf8LeadOf(unsigned char lead);

/// The offset of the first multi-byte sequence of `text` when `text` is
/// valid UTF-8 and holds at least one; nullopt otherwise. A sequence cut off
/// by the end of `text` is passed over, since `text` may be the start of a
/// longer file.
std::optional<size_t> FirstUtf8Sequence(std::string_view text);

}  // namespace common
