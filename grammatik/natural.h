// SPDX-License-Identifier: MIT
// Natural numbers without bound, for counting derivations: a grammar with
// recursion has more derivations of twelve syllables than 64 bits hold, and
// a uniform draw among them must see every one.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

namespace grammatik {

class Pcg32;

/// An unsigned integer of any size. A value below 2^64, as nearly every
/// count of a grammar is, is held inline; a greater one as 32-bit limbs,
/// least significant first, with no zero limb at the top. Each value has
/// one form only.
class Natural {
 public:
  /// Zero.
  Natural() = default;
  /// The value `value`.
  explicit Natural(uint64_t value) : small_(value) {}

  /// True for zero.
  bool IsZero() const { return small_ == 0 && big_.empty(); }
  /// Adds `other`.
  void Add(const Natural& other) {
    uint64_t sum = 0;
    if (big_.empty() && other.big_.empty() && !__builtin_add_overflow(small_, other.small_, &sum)) {
      small_ = sum;
      return;
    }
    AddLong(other);
  }
  /// Subtracts `other`, which must not be greater.
  void Subtract(const Natural& other) {
    if (big_.empty()) {
      small_ -= other.small_;
      return;
    }
    SubtractLong(other);
  }
  /// Adds `a` times `b`: one step of a convolution, without a temporary.
  void AddProduct(const Natural& a, const Natural& b) {
    uint64_t product = 0;
    uint64_t sum = 0;
    if (big_.empty() && a.big_.empty() && b.big_.empty() && !__builtin_mul_overflow(a.small_, b.small_, &product) &&
        !__builtin_add_overflow(small_, product, &sum)) {
      small_ = sum;
      return;
    }
    AddProductLong(a, b);
  }
  /// Multiplies by `factor`.
  void MultiplySmall(uint32_t factor);
  /// Divides by `divisor` (not 0) and gives the remainder.
  uint32_t DivideSmall(uint32_t divisor);
  /// The number of bits up to the highest one; 0 for zero.
  uint64_t BitLength() const;
  /// The value in decimal digits.
  std::string ToDecimal() const;
  /// The limbs, least significant first, none at the top zero.
  std::vector<uint32_t> limbs() const;
  /// The number with these limbs (zero limbs at the top are dropped).
  static Natural FromLimbs(std::vector<uint32_t> limbs);

  friend std::strong_ordering operator<=>(const Natural& a, const Natural& b);
  friend bool operator==(const Natural& a, const Natural& b) = default;

 private:
  // The slow paths, over limbs.
  void AddLong(const Natural& other);
  void SubtractLong(const Natural& other);
  void AddProductLong(const Natural& a, const Natural& b);
  // Takes the value of `limbs`, in its one form.
  void SetLimbs(std::vector<uint32_t> limbs);

  // The value while big_ is empty; 0 otherwise.
  uint64_t small_ = 0;
  // The limbs of a value of 2^64 or more; empty below.
  std::vector<uint32_t> big_;
};

/// A number drawn with equal chance among 0 .. bound - 1 (`bound` not
/// zero): random bits as wide as `bound`, drawn again while they are not
/// below it.
Natural UniformBelow(const Natural& bound, Pcg32& random);

}  // namespace grammatik
