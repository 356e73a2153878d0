// SPDX-License-Identifier: MIT
#include "grammatik/suggest.h"

#include <algorithm>
#include <array>

namespace grammatik {
namespace {
constexpr size_t kLongest = 130;
}

size_t EditDistance(std::string_view a, std::string_view b) {
  a = a.substr(0, kLongest);
  b = b.substr(0, kLongest);
  // Three rows of the table: two rows back (for a swap), the last, the new.
  std::array<size_t, kLongest + 1> before{}, last{}, row{};
  for (size_t j = 0; j <= b.size(); ++j) last[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        row[j] = std::min(row[j], before[j - 2] + 1);
    }
    before = last;
    last = row;
  }
  return last[b.size()];
}

void Nearest::Consider(std::string_view candidate) {
  if (candidate.empty() || candidate == wanted || candidate == best) return;
  const size_t longer = std::max(candidate.size(), wanted.size());
  const size_t allowed = std::max<size_t>(1, longer / 3);
  // The distance is at least the difference of the lengths.
  const size_t gap = candidate.size() > wanted.size() ? candidate.size() - wanted.size()
                                                      : wanted.size() - candidate.size();
  if (gap > allowed || gap > distance) return;
  const size_t d = EditDistance(wanted, candidate);
  if (d > allowed || d > distance) return;
  // Two names equally near: neither is offered, and only a nearer one is.
  best = d < distance ? candidate : std::string_view();
  distance = d;
}

}  // namespace grammatik
