// What each byte of a compiled grammar is to silben: a token character, a
// separator, or the ^Z that ends the text. Besides the table for single
// bytes, the classes of 64 bytes at a time as bit masks, for the scanner.
#pragma once

#include <cstddef>
#include <cstdint>

namespace syllables {

/// What a byte is to the scanner.
enum CharClass : uint8_t {
  /// Every byte that is no token character and no ^Z.
  kSeparator,
  /// A character of the grammar's token character set.
  kTokenChar,
  /// ^Z (26): the end of the text; neither it nor anything behind it is read.
  kEndOfText,
};

/// The class of each of the 256 bytes.
const CharClass* CharClasses();

/// The classes of up to 64 bytes: bit i stands for the i-th byte.
struct BlockMasks {
  /// Bits of the token characters.
  uint64_t token = 0;
  /// Bits of the token characters and the ^Z bytes: where a run of
  /// separators stops.
  uint64_t stop = 0;
};

/// The masks of the 64 bytes at `p`: sixteen bytes at a time by table
/// lookups of their two halves where the processor has the instructions
/// for it (SSSE3), byte by byte elsewhere.
BlockMasks ClassifyBlock(const unsigned char* p);

/// The masks of the `n` (at most 64) bytes at `p`, byte by byte; the bits
/// from n up stay clear.
BlockMasks ClassifyBytes(const unsigned char* p, size_t n);

}  // namespace syllables
