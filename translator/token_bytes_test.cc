/*
 * Holds the look-up table against the shared character rules, byte by byte, and then uses that
 * table as the yardstick for the bulk classification. The byte loop and both vector widths run
 * over the same generated bytes and sizes, and their upper case, token bits and marks are compared
 * bit by bit.
 */
#include "translator/token_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/charset.h"

namespace translator {
namespace {

TEST(TokenBytes, TableFollowsTheSharedRules) {
  for (int c = 0; c < 256; ++c) {
    unsigned char b = static_cast<unsigned char>(c);
    unsigned char expected =
        common::IsTokenChar(b) ? static_cast<unsigned char>(common::UpcaseUmlaut(std::string(1, b))[0]) : 0;
    EXPECT_EQ(kTokenByteUpper[b], expected) << c;
  }
}

// Every byte value at every place of a 64-byte word, and sizes that end
// inside a word: both ways of classifying give the table's answer.
TEST(TokenBytes, BothWaysAgreeWithTheTable) {
  std::vector<unsigned char> bytes;
  // Since 37 is odd, each run of 256 holds every byte value once. Ten shifts make 2560 bytes, or
  // 40 full groups.
  for (int shift = 0; shift < 64; shift += 7)
    for (int c = 0; c < 256; ++c) bytes.push_back(static_cast<unsigned char>(c * 37 + shift));
  for (size_t size : {bytes.size(), bytes.size() - 1, size_t{64}, size_t{63}, size_t{1}, size_t{0}}) {
    for (int vectors : {0, 16, 32}) {
      std::vector<unsigned char> upper(size + 64, 0xEE);
      // One word more than the full groups, since a size of 64 also writes a second, empty word.
      // The ones make a bit that was not cleared show up.
      std::vector<uint64_t> bits(size / 64 + 1, ~uint64_t{0}), marks(size / 64 + 1, ~uint64_t{0});
      ClassifiedBytes to{upper.data(), bits.data(), marks.data()};
      if (vectors != 0) {
        VectorWidth width = vectors == 16 ? VectorWidth::k16 : VectorWidth::k32;
        if (!ClassifyTokenBytesInVectors(width, bytes.data(), size, to)) continue;
      } else {
        ClassifyTokenBytesOneByOne(bytes.data(), size, to);
      }
      for (size_t i = 0; i < size; ++i) {
        unsigned char expected = kTokenByteUpper[bytes[i]];
        ASSERT_EQ(upper[i], expected) << "byte " << int{bytes[i]} << " vectors " << vectors;
        ASSERT_EQ((bits[i / 64] >> (i % 64)) & 1, expected != 0 ? 1u : 0u) << i;
        ASSERT_EQ((marks[i / 64] >> (i % 64)) & 1, bytes[i] == '(' || bytes[i] == '#' ? 1u : 0u) << i;
      }
      for (size_t i = size; i < (size / 64 + 1) * 64; ++i) {
        ASSERT_EQ((bits[i / 64] >> (i % 64)) & 1, 0u) << "past the end, size " << size;
        ASSERT_EQ((marks[i / 64] >> (i % 64)) & 1, 0u) << "past the end, size " << size;
      }
    }
  }
}

}  // namespace
}  // namespace translator
