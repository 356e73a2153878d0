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

/// An unsigned integer of any size, as 32-bit limbs, least significant
/// first, with no zero limb at the top (zero has none).
class Natural {
 public:
  /// Zero.
  Natural() = default;
  /// The value `value`.
  explicit Natural(uint64_t value);

  /// True for zero.
  bool IsZero() const { return limbs_.empty(); }
  /// Adds `other`.
  void Add(const Natural& other);
  /// Subtracts `other`, which must not be greater.
  void Subtract(const Natural& other);
  /// Adds `a` times `b`: one step of a convolution, without a temporary.
  void AddProduct(const Natural& a, const Natural& b);
  /// Multiplies by `factor`.
  void MultiplySmall(uint32_t factor);
  /// Divides by `divisor` (not 0) and gives the remainder.
  uint32_t DivideSmall(uint32_t divisor);
  /// The number of bits up to the highest one; 0 for zero.
  uint64_t BitLength() const;
  /// The value in decimal digits.
  std::string ToDecimal() const;
  /// The limbs, least significant first.
  const std::vector<uint32_t>& limbs() const { return limbs_; }
  /// The number with these limbs (zero limbs at the top are dropped).
  static Natural FromLimbs(std::vector<uint32_t> limbs);

  friend std::strong_ordering operator<=>(const Natural& a, const Natural& b);
  friend bool operator==(const Natural& a, const Natural& b) = default;

 private:
  void Trim();
  std::vector<uint32_t> limbs_;
};

/// A number drawn with equal chance among 0 .. bound - 1 (`bound` not
/// zero): random bits as wide as `bound`, drawn again while they are not
/// below it.
Natural UniformBelow(const Natural& bound, Pcg32& random);

}  // namespace grammatik
