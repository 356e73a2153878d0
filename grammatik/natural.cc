// SPDX-License-Identifier: MIT
#include "grammatik/natural.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "grammatik/pcg32.h"

namespace grammatik {

// Carries the arithmetic of Natural past 64 bits and draws uniform numbers from it. The long paths
// view a value as base 2^32 limbs, work from the least significant limb up (division from the top
// down) and then restore the one form the class allows, mostly through SetLimbs. That form is what
// the rest relies on: equality and ordering compare small_ and big_ directly, and BitLength trusts
// the top limb not to be zero. UniformBelow builds on BitLength, FromLimbs and the ordering.
std::vector<uint32_t> Natural::limbs() const {
  if (!big_.empty()) return big_;
  std::vector<uint32_t> limbs;
  if (small_ != 0) limbs.push_back(static_cast<uint32_t>(small_));
  if (small_ >> 32 != 0) limbs.push_back(static_cast<uint32_t>(small_ >> 32));
  return limbs;
}

// Only three or more limbs after trimming stay in big_: {7, 0, 0} becomes small_ = 7, while {0, 0,
// 1} stays as 2^64.
void Natural::SetLimbs(std::vector<uint32_t> limbs) {
  while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
  if (limbs.size() > 2) {
    small_ = 0;
    big_ = std::move(limbs);
    return;
  }
  small_ = limbs.empty() ? 0 : limbs[0];
  if (limbs.size() == 2) small_ |= uint64_t{limbs[1]} << 32;
  big_.clear();
}

Natural Natural::FromLimbs(std::vector<uint32_t> limbs) {
  Natural n;
  n.SetLimbs(std::move(limbs));
  return n;
}

void Natural::AddLong(const Natural& other) {
  // x + y is x * 1 + y: the same loop, in place.
  AddProductLong(other, Natural(1));
}

// Works on copies, so a number may be subtracted from itself. As `other` is not greater, no borrow
// is left after the top limb.
void Natural::SubtractLong(const Natural& other) {
  std::vector<uint32_t> rest = limbs();
  const std::vector<uint32_t> sub = other.limbs();
  int64_t borrow = 0;
  for (size_t i = 0; i < rest.size(); ++i) {
    int64_t d = int64_t{rest[i]} - borrow - (i < sub.size() ? int64_t{sub[i]} : 0);
    borrow = d < 0 ? 1 : 0;
    // For 2^64 - 1 the limbs {0, 0, 1} become 0xFFFFFFFF, 0xFFFFFFFF and 0, the borrow running up
    // to the top limb.
    if (d < 0) d += int64_t{1} << 32;
    rest[i] = static_cast<uint32_t>(d);
  }
  SetLimbs(std::move(rest));
}

void Natural::AddProductLong(const Natural& a, const Natural& b) {
  if (a.IsZero() || b.IsZero()) return;
  if (&a == this || &b == this) {
    // A factor that is the sum itself is read from a copy, as the sum is
    // written in place.
    const Natural x = a;  // NOLINT(performance-unnecessary-copy-initialization)
    const Natural y = b;  // NOLINT(performance-unnecessary-copy-initialization)
    AddProductLong(x, y);
    return;
  }
  // The limbs of a small factor, without an allocation.
  const auto view = [](const Natural& n, uint32_t (&room)[2], size_t& size) -> const uint32_t* {
    if (!n.big_.empty()) {
      size = n.big_.size();
      return n.big_.data();
    }
    room[0] = static_cast<uint32_t>(n.small_);
    room[1] = static_cast<uint32_t>(n.small_ >> 32);
    size = room[1] != 0 ? 2 : 1;
    return room;
  };
  uint32_t room_x[2];
  uint32_t room_y[2];
  size_t nx = 0;
  size_t ny = 0;
  // These pointers may lead into a factor's own big_, so growing the sum must not move it; the
  // copies above see to that.
  const uint32_t* x = view(a, room_x, nx);
  const uint32_t* y = view(b, room_y, ny);
  // The sum, in place in the limbs once it is big.
  if (big_.empty()) {
    big_.push_back(static_cast<uint32_t>(small_));
    big_.push_back(static_cast<uint32_t>(small_ >> 32));
    small_ = 0;
  }
  std::vector<uint32_t>& sum = big_;
  if (sum.size() < nx + ny) sum.resize(nx + ny, 0);
  for (size_t i = 0; i < nx; ++i) {
    uint64_t carry = 0;
    const uint64_t xi = x[i];
    size_t k = i;
    for (size_t j = 0; j < ny; ++j, ++k) {
      // This cannot overflow: (2^32 - 1)^2 plus a limb and a carry of at most 2^32 - 1 each is
      // exactly 2^64 - 1.
      carry += xi * y[j] + sum[k];
      sum[k] = static_cast<uint32_t>(carry);
      carry >>= 32;
    }
    // The carry may run past the product's width. Adding 1 to three limbs of 0xFFFFFFFF clears
    // them all and appends a fourth limb of 1.
    for (; carry != 0; ++k) {
      if (k == sum.size()) sum.push_back(0);
      carry += sum[k];
      sum[k] = static_cast<uint32_t>(carry);
      carry >>= 32;
    }
  }
  while (sum.size() > 2 && sum.back() == 0) sum.pop_back();
  if (sum.size() <= 2) SetLimbs(std::vector<uint32_t>(sum.begin(), sum.end()));
}

void Natural::MultiplySmall(uint32_t factor) {
  std::vector<uint32_t> product = limbs();
  uint64_t carry = 0;
  for (uint32_t& limb : product) {
    carry += uint64_t{limb} * factor;
    limb = static_cast<uint32_t>(carry);
    carry >>= 32;
  }
  if (carry != 0) product.push_back(static_cast<uint32_t>(carry));
  SetLimbs(std::move(product));
}

uint32_t Natural::DivideSmall(uint32_t divisor) {
  if (big_.empty()) {
    const auto rest = static_cast<uint32_t>(small_ % divisor);
    small_ /= divisor;
    return rest;
  }
  std::vector<uint32_t> quotient = big_;
  uint64_t rest = 0;
  for (size_t i = quotient.size(); i-- > 0;) {
    // `rest` is below `divisor`, so each quotient digit fits 32 bits. 2^64 by 10 gives the digits
    // 0, 429496729 and 2576980377, remainder 6.
    rest = (rest << 32) | quotient[i];
    quotient[i] = static_cast<uint32_t>(rest / divisor);
    rest %= divisor;
  }
  SetLimbs(std::move(quotient));
  return static_cast<uint32_t>(rest);
}

uint64_t Natural::BitLength() const {
  if (big_.empty()) return static_cast<uint64_t>(std::bit_width(small_));
  return 32 * (big_.size() - 1) + static_cast<uint64_t>(std::bit_width(big_.back()));
}
std::string Natural::ToDecimal() const {
  if (IsZero()) return "0";
  Natural rest = *this;
  std::string digits;
  while (!rest.IsZero()) {
    // Nine digits at a time.
    uint32_t part = rest.DivideSmall(1000000000u);
    // Zeros are kept while higher groups remain and dropped in the last: 1000000005 writes 5 and
    // eight zeros, then only the 1.
    for (int i = 0; i < 9 && (part != 0 || !rest.IsZero()); ++i) {
      digits.push_back(static_cast<char>('0' + part % 10));
      part /= 10;
    }
  }
  std::reverse(digits.begin(), digits.end());
  return digits;
}

std::strong_ordering operator<=>(const Natural& a, const Natural& b) {
  if (a.big_.empty() && b.big_.empty()) return a.small_ <=> b.small_;
  // With no zero limb on top, more limbs mean a greater value; an inline value counts as size 0.
  if (a.big_.size() != b.big_.size()) return a.big_.size() <=> b.big_.size();
  for (size_t i = a.big_.size(); i-- > 0;)
    if (a.big_[i] != b.big_[i]) return a.big_[i] <=> b.big_[i];
  return std::strong_ordering::equal;
}

Natural UniformBelow(const Natural& bound, Pcg32& random) {
  const uint64_t bits = bound.BitLength();
  const size_t count = static_cast<size_t>((bits + 31) / 32);
  // Between 1 and 32, as `bound` is not zero. A bound of 6 has 3 bits and mask 7, so only 6 and 7
  // are drawn again; at least half of all tries succeed.
  const auto top_bits = static_cast<unsigned>(bits - 32 * (count - 1));
  const uint32_t top_mask = top_bits == 32 ? 0xFFFFFFFFu : (1u << top_bits) - 1;
  std::vector<uint32_t> limbs(count);
  for (;;) {
    // Least significant first, so that a bound below 2^32 draws one
    // output per try.
    for (uint32_t& limb : limbs) limb = random.Next();
    limbs.back() &= top_mask;
    Natural drawn = Natural::FromLimbs(limbs);
    if (drawn < bound) return drawn;
  }
}

}  // namespace grammatik
