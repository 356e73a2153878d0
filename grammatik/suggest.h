// SPDX-License-Identifier: MIT
// "Meinten Sie ...?": the known name nearest to a misspelt one, by the
// number of characters to insert, delete, change or swap.
#pragma once

#include <cstddef>
#include <string_view>

namespace grammatik {

/// The edit distance of `a` and `b`: insertions, deletions, changes and
/// swaps of two neighbouring characters, each counting one. Names longer
/// than 130 characters count as their first 130.
size_t EditDistance(std::string_view a, std::string_view b);

/// The known name nearest to one that was not found, gathered candidate by
/// candidate. A candidate counts only when it is close enough to be meant:
/// at most a third of the longer name's characters differ (at least one).
struct Nearest {
  explicit Nearest(std::string_view wanted) : wanted(wanted) {}

  /// Weighs one known name. A name as near as the nearest so far makes the
  /// choice ambiguous: none is kept until a nearer one comes.
  void Consider(std::string_view candidate);

  /// The name that was not found.
  std::string_view wanted;
  /// The one nearest candidate so far; empty while none is close enough or
  /// several are equally near.
  std::string_view best;
  /// Its distance.
  size_t distance = static_cast<size_t>(-1);
};

}  // namespace grammatik
