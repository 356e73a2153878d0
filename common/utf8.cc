// SPDX-License-Identifier: MIT
#include "common/utf8.h"

namespace common {

// Classifies lead bytes and checks a whole text against those classes. A single malformed sequence
// makes the answer nullopt, even after good ones. The lead byte narrows the second byte's range,
// so the scan holds only the third and fourth to the plain 80..BF.
Utf8Lead Utf8LeadOf(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  // Must come before the E1..EF test, which includes ED and would admit ED A0 80.
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  return {};
}

std::optional<size_t> FirstUtf8Sequence(std::string_view text) {
  std::optional<size_t> first;
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    const Utf8Lead lead = Utf8LeadOf(c);
    if (lead.length == 0) return std::nullopt;
    if (i + static_cast<size_t>(lead.length) > text.size()) break;  // cut off at the end
    const auto second = static_cast<unsigned char>(text[i + 1]);
    if (second < lead.second_min || second > lead.second_max) return std::nullopt;
    for (int k = 2; k < lead.length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if (next < 0x80 || next > 0xBF) return std::nullopt;
    }
    // Scanning goes on after the first hit, since a later bad byte still voids it.
    if (!first) first = i;
    i += static_cast<size_t>(lead.length);
  }
  return first;
}

}  // namespace common
