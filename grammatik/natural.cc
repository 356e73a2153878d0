// SPDX-License-Identifier: MIT
#include "grammatik/natural.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "grammatik/pcg32.h"

namespace grammatik {

Natural::Natural(uint64_t value) {
  if (value != 0) limbs_.push_back(static_cast<uint32_t>(value));
  if (value >> 32 != 0) limbs_.push_back(static_cast<uint32_t>(value >> 32));
}

Natural Natural::FromLimbs(std::vector<uint32_t> limbs) {
  Natural n;
  n.limbs_ = std::move(limbs);
  n.Trim();
  return n;
}

void Natural::Trim() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

void Natural::Add(const Natural& other) {
  if (other.limbs_.size() > limbs_.size()) limbs_.resize(other.limbs_.size(), 0);
  uint64_t carry = 0;
  size_t i = 0;
  for (; i < other.limbs_.size(); ++i) {
    carry += uint64_t{limbs_[i]} + other.limbs_[i];
    limbs_[i] = static_cast<uint32_t>(carry);
    carry >>= 32;
  }
  for (; carry != 0 && i < limbs_.size(); ++i) {
    carry += limbs_[i];
    limbs_[i] = static_cast<uint32_t>(carry);
    carry >>= 32;
  }
  if (carry != 0) limbs_.push_back(static_cast<uint32_t>(carry));
}

void Natural::Subtract(const Natural& other) {
  int64_t borrow = 0;
  for (size_t i = 0; i < limbs_.size(); ++i) {
    int64_t d = int64_t{limbs_[i]} - borrow - (i < other.limbs_.size() ? int64_t{other.limbs_[i]} : 0);
    borrow = d < 0 ? 1 : 0;
    if (d < 0) d += int64_t{1} << 32;
    limbs_[i] = static_cast<uint32_t>(d);
  }
  Trim();
}

void Natural::AddProduct(const Natural& a, const Natural& b) {
  if (a.IsZero() || b.IsZero()) return;
  const size_t size = a.limbs_.size() + b.limbs_.size();
  if (limbs_.size() < size) limbs_.resize(size, 0);
  for (size_t i = 0; i < a.limbs_.size(); ++i) {
    uint64_t carry = 0;
    const uint64_t ai = a.limbs_[i];
    size_t k = i;
    for (size_t j = 0; j < b.limbs_.size(); ++j, ++k) {
      carry += ai * b.limbs_[j] + limbs_[k];
      limbs_[k] = static_cast<uint32_t>(carry);
      carry >>= 32;
    }
    for (; carry != 0; ++k) {
      if (k == limbs_.size()) limbs_.push_back(0);
      carry += limbs_[k];
      limbs_[k] = static_cast<uint32_t>(carry);
      carry >>= 32;
    }
  }
  Trim();
}

void Natural::MultiplySmall(uint32_t factor) {
  uint64_t carry = 0;
  for (uint32_t& limb : limbs_) {
    carry += uint64_t{limb} * factor;
    limb = static_cast<uint32_t>(carry);
    carry >>= 32;
  }
  if (carry != 0) limbs_.push_back(static_cast<uint32_t>(carry));
  Trim();
}

uint32_t Natural::DivideSmall(uint32_t divisor) {
  uint64_t rest = 0;
  for (size_t i = limbs_.size(); i-- > 0;) {
    rest = (rest << 32) | limbs_[i];
    limbs_[i] = static_cast<uint32_t>(rest / divisor);
    rest %= divisor;
  }
  Trim();
  return static_cast<uint32_t>(rest);
}

uint64_t Natural::BitLength() const {
  if (limbs_.empty()) return 0;
  return 32 * (limbs_.size() - 1) + static_cast<uint64_t>(std::bit_width(limbs_.back()));
}

std::string Natural::ToDecimal() const {
  if (IsZero()) return "0";
  Natural rest = *this;
  std::string digits;
  while (!rest.IsZero()) {
    // Nine digits at a time.
    uint32_t part = rest.DivideSmall(1000000000u);
    for (int i = 0; i < 9 && (part != 0 || !rest.IsZero()); ++i) {
      digits.push_back(static_cast<char>('0' + part % 10));
      part /= 10;
    }
  }
  std::reverse(digits.begin(), digits.end());
  return digits;
}

std::strong_ordering operator<=>(const Natural& a, const Natural& b) {
  if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() <=> b.limbs_.size();
  for (size_t i = a.limbs_.size(); i-- > 0;)
    if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] <=> b.limbs_[i];
  return std::strong_ordering::equal;
}

Natural UniformBelow(const Natural& bound, Pcg32& random) {
  const uint64_t bits = bound.BitLength();
  const size_t count = static_cast<size_t>((bits + 31) / 32);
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
