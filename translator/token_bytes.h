// The bytes of the grammar source in bulk: which of them are token
// characters, and their upper case, for a stretch of bytes at a time.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace translator {

/// For n = 0..8, the mask that keeps the first n bytes, in memory, of eight
/// bytes read into a word with memcpy, whatever the byte order.
constexpr std::array<uint64_t, 9> MakeLeadingBytes() {
  std::array<uint64_t, 9> masks{};
  for (size_t n = 0; n <= 8; ++n) {
    std::array<unsigned char, 8> bytes{};
    for (size_t i = 0; i < n; ++i) bytes[i] = 0xFF;
    masks[n] = std::bit_cast<uint64_t>(bytes);
  }
  return masks;
}

inline constexpr std::array<uint64_t, 9> kLeadingBytes = MakeLeadingBytes();

/// For every byte: the byte upper-cased when it is a token character, 0 when
/// it separates tokens. No token character upper-cases to 0, so one look-up
/// both classifies a byte and gives its upper case.
extern const std::array<unsigned char, 256> kTokenByteUpper;

/// Where a stretch of classified bytes goes, one bit per byte in words of
/// 64: bit i % 64 of word i / 64 stands for byte i.
struct ClassifiedBytes {
  /// Byte i upper-cased when it is a token character, else 0.
  unsigned char* upper;
  /// Set for the token characters.
  uint64_t* token_bits;
  /// Set for "(" and "#", which begin the tokens that the first pass looks
  /// at.
  uint64_t* marks;
};

/// Classifies the `size` bytes at `from` into `to`. Every bit past the last
/// byte, up to the end of word `size` / 64, is clear.
void ClassifyTokenBytes(const unsigned char* from, size_t size, const ClassifiedBytes& to);

/// ClassifyTokenBytes a byte at a time, through kTokenByteUpper.
void ClassifyTokenBytesOneByOne(const unsigned char* from, size_t size, const ClassifiedBytes& to);

/// How many bytes a vector instruction of the processor takes at a time.
enum class VectorWidth { k16, k32 };

/// ClassifyTokenBytes with vector instructions of the given width. False,
/// and nothing done, where the processor has none of that width.
bool ClassifyTokenBytesInVectors(VectorWidth width, const unsigned char* from, size_t size,
                                 const ClassifiedBytes& to);

}  // namespace translator
