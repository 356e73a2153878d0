// SPDX-License-Identifier: MIT
#include "grammatik/pcg32.h"

#include <gtest/gtest.h>

namespace grammatik {
namespace {

TEST(Pcg32, GivesTheReferenceSequence) {
  // pcg32_srandom(42, 54), as the reference code's demonstration seeds it.
  Pcg32 random(42, 54);
  for (uint32_t expected : {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu})
    EXPECT_EQ(random.Next(), expected);
}

TEST(Pcg32, BelowStaysBelow) {
  Pcg32 random(7);
  for (uint32_t bound : {1u, 2u, 3u, 1000u, 0x80000001u, 0xFFFFFFFFu})
    for (int i = 0; i < 100; ++i) EXPECT_LT(random.Below(bound), bound);
}

}  // namespace
}  // namespace grammatik
