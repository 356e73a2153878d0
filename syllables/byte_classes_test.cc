/*
 * Checks the 64-byte masks of ClassifyBlock and ClassifyBytes against masks built straight from
 * common::IsTokenChar. Expected works them out one byte at a time, and ExpectMasks compares both
 * functions with it, so the table lookup and the plain loop must agree on the same block. The
 * blocks are one odd byte among equal fillers, then random bytes; a last test covers lengths below
 * 64.
 */
#include "syllables/byte_classes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "common/charset.h"

namespace syllables {
namespace {

// The masks as the character set defines them.
BlockMasks Expected(const std::string& bytes) {
  BlockMasks m;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (common::IsTokenChar(c)) m.token |= uint64_t{1} << i;
    if (common::IsTokenChar(c) || c == 26) m.stop |= uint64_t{1} << i;
  }
  return m;
}

void ExpectMasks(const std::string& block) {
  // ClassifyBlock reads 64 bytes whatever the length of the string, so a shorter block must not
  // get past here.
  ASSERT_EQ(block.size(), 64u);
  const auto* p = reinterpret_cast<const unsigned char*>(block.data());
  const BlockMasks want = Expected(block);
  const BlockMasks fast = ClassifyBlock(p);
  EXPECT_EQ(fast.token, want.token);
  EXPECT_EQ(fast.stop, want.stop);
  const BlockMasks plain = ClassifyBytes(p, 64);
  EXPECT_EQ(plain.token, want.token);
  EXPECT_EQ(plain.stop, want.stop);
}

// The block classification spells the character set out in ranges; every
// byte in every lane must come out as the set says.
TEST(ClassifyBlock, AgreesWithTheCharacterSetForEveryByteInEveryLane) {
  for (int c = 0; c < 256; ++c) {
    // The ^Z filler sets stop bits in the lanes around the tested byte, and '\x81' has its top bit
    // set, which a signed char would turn negative.
    for (char filler : {' ', 'A', '\x1a', '\x81'}) {
      for (size_t lane = 0; lane < 64; ++lane) {
        std::string block(64, filler);
        block[lane] = static_cast<char>(c);
        SCOPED_TRACE("byte " + std::to_string(c) + " in lane " + std::to_string(lane));
        ExpectMasks(block);
      }
    }
  }
  // The fixed seed gives the same blocks in every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int i = 0; i < 2000; ++i) {
    std::string block(64, ' ');
    for (char& b : block) b = static_cast<char>(random());
    ExpectMasks(block);
  }
}

TEST(ClassifyBytes, LeavesTheBitsBehindTheBytesClear) {
  const std::string bytes(64, 'A');
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  // 64 is left out because shifting a 64-bit one by 64 is undefined; n = 0 expects an empty mask.
  for (size_t n : {0, 1, 17, 63}) {
    const BlockMasks m = ClassifyBytes(p, n);
    EXPECT_EQ(m.token, (uint64_t{1} << n) - 1) << n;
    EXPECT_EQ(m.stop, (uint64_t{1} << n) - 1) << n;
  }
}

}  // namespace
}  // namespace syllables
