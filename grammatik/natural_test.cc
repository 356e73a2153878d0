// SPDX-License-Identifier: MIT
#include "grammatik/natural.h"

#include <gtest/gtest.h>

#include <map>

#include "grammatik/pcg32.h"

namespace grammatik {
namespace {

// 2^k in decimal.
std::string PowerOfTwo(int k) {
  // Doubling one step at a time takes the value from the inline form into limbs when it reaches
  // 2^64.
  Natural n(1);
  for (int i = 0; i < k; ++i) n.MultiplySmall(2);
  return n.ToDecimal();
}

TEST(Natural, ArithmeticAcrossLimbs) {
  EXPECT_EQ(Natural().ToDecimal(), "0");
  EXPECT_EQ(Natural(18446744073709551615ull).ToDecimal(), "18446744073709551615");
  EXPECT_EQ(PowerOfTwo(100), "1267650600228229401496703205376");
  EXPECT_EQ(PowerOfTwo(64), "18446744073709551616");

  // A carry that runs through every limb.
  Natural all_ones(0xFFFFFFFFFFFFFFFFull);
  all_ones.Add(Natural(1));
  EXPECT_EQ(all_ones.ToDecimal(), "18446744073709551616");
  EXPECT_EQ(all_ones.BitLength(), 65u);
  // The borrow must bring the value back to the inline form, since the equality below compares the
  // representation.
  all_ones.Subtract(Natural(1));
  EXPECT_EQ(all_ones, Natural(0xFFFFFFFFFFFFFFFFull));
  all_ones.Subtract(all_ones);
  EXPECT_TRUE(all_ones.IsZero());

  // (2^64 - 1)^2 + 5 = 340282366920938463426481119284349108230.
  Natural square(5);
  // Starting from 5 shows that the old sum is kept while two factors of two limbs each fill four.
  square.AddProduct(Natural(0xFFFFFFFFFFFFFFFFull), Natural(0xFFFFFFFFFFFFFFFFull));
  EXPECT_EQ(square.ToDecimal(), "340282366920938463426481119284349108230");
  // The division works in place, so the next line sees the quotient: the same digits without the
  // final 0.
  EXPECT_EQ(square.DivideSmall(10), 0u);
  EXPECT_EQ(square.ToDecimal(), "34028236692093846342648111928434910823");

  // Decimal digits with zeros inside a group of nine.
  EXPECT_EQ(Natural(1000000000000000001ull).ToDecimal(), "1000000000000000001");
  EXPECT_EQ(Natural(0).BitLength(), 0u);
}

TEST(Natural, Compares) {
  EXPECT_LT(Natural(3), Natural(4));
  EXPECT_LT(Natural(0xFFFFFFFFull), Natural(0x100000000ull));
  EXPECT_GT(Natural(0x100000001ull), Natural(0x100000000ull));
  // Passes only if the zero limbs are dropped, as equality does not look past them.
  EXPECT_EQ(Natural::FromLimbs({7, 0, 0}), Natural(7));
  EXPECT_EQ(Natural::FromLimbs({0, 0}), Natural());
}

TEST(UniformBelow, StaysBelowAndHitsEveryValue) {
  Pcg32 random(1);
  // The last two bounds need 33 bits, so they draw two limbs with a single bit kept in the upper
  // one.
  for (uint64_t bound : {1ull, 2ull, 3ull, 7ull, 0x100000000ull, 0x100000003ull}) {
    for (int i = 0; i < 200; ++i) EXPECT_LT(UniformBelow(Natural(bound), random), Natural(bound)) << bound;
  }
  std::map<uint64_t, int> seen;
  for (int i = 0; i < 600; ++i) {
    const Natural drawn = UniformBelow(Natural(6), random);
    // Zero has no limbs, so limbs()[0] would read from an empty vector.
    ++seen[drawn.IsZero() ? 0 : drawn.limbs()[0]];
  }
  EXPECT_EQ(seen.size(), 6u);
  // A bound of three limbs draws values in its top limb too.
  Natural big(1);
  for (int i = 0; i < 80; ++i) big.MultiplySmall(2);
  bool high = false;
  // A draw below 2^80 stays within 64 bits with a chance of only 1 in 65536.
  for (int i = 0; i < 50; ++i) high = high || UniformBelow(big, random).BitLength() > 64;
  EXPECT_TRUE(high);
}

}  // namespace
}  // namespace grammatik
