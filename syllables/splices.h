// SPDX-License-Identifier: MIT
// The places of a compiled grammar that the rewrite changes, as the loader
// finds them: the old bounds of every sequence alternative and the rest of
// every token longer than the scanner keeps. Each place is a run of bytes
// that the rewrite drops and what it writes in their place; every other
// byte of the file is copied as it is. They are held packed, a few bytes a
// place, in file order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "syllables/growing_array.h"

namespace syllables {

/// What the rewrite writes in place of the bytes that a splice drops.
enum class SpliceKind : uint8_t {
  /// Nothing: the rest of a token beyond its first kMaxTokenLength
  /// characters.
  kCut = 0,
  /// The computed minimum of the next sequence alternative, for its old
  /// one.
  kMin = 1,
  /// The computed maximum of the sequence alternative of the last kMin,
  /// for its old one.
  kMax = 2,
};

/// One place that the rewrite changes.
struct Splice {
  /// The offset in the file of the first byte dropped.
  uint64_t offset = 0;
  /// How many bytes are dropped.
  uint64_t length = 0;
  /// What is written in their place.
  SpliceKind kind = SpliceKind::kCut;

  bool operator==(const Splice&) const = default;
};

/// Splices in file order, none overlapping the one before. Each is held as
/// two numbers of seven bits a byte, lowest first: the distance of its
/// offset from the end of the splice before, and its length times four
/// plus its kind.
class SpliceList {
 public:
  /// Appends `s`, which must begin at or behind the end of the last one.
  void Add(const Splice& s);
  /// The bytes that the list holds.
  size_t bytes() const { return bytes_.size(); }

 private:
  friend struct SpliceWalk;
  GrowingArray<uint8_t> bytes_;
  /// The end of the last splice.
  uint64_t end_ = 0;
};

/// A walk over a SpliceList from its first splice.
struct SpliceWalk {
  explicit SpliceWalk(const SpliceList& list) : list(list) {}
  /// Puts the next splice into `*s`; false after the last.
  bool Next(Splice* s);

  const SpliceList& list;
  /// The next byte of the list to read.
  size_t at = 0;
  /// The end of the splice read last.
  uint64_t end = 0;
};

}  // namespace syllables
