// SPDX-License-Identifier: MIT
#include "grammatik/cp437_text.h"

#include <algorithm>
#include <array>
#include <utility>

#include "common/console.h"

namespace grammatik {
namespace {

// The high half of code page 437 sorted by code point, built once from the
// console's table, so that the two directions cannot disagree.
struct HighTable {
  HighTable() {
    for (int b = 128; b < 256; ++b) {
      const std::string utf8 = common::Cp437ToUtf8(std::string(1, static_cast<char>(b)));
      size_t i = 0;
      // The code point comes first in the pair, so the plain sort below orders by it, as the
      // binary search in Cp437ByteOf needs.
      entries[static_cast<size_t>(b - 128)] = {NextCodePoint(utf8, i), static_cast<unsigned char>(b)};
    }
    std::sort(entries.begin(), entries.end());
  }
  std::array<std::pair<char32_t, unsigned char>, 128> entries;
};

const HighTable& High() {
  // Built at the first call and shared by all later ones.
  static const HighTable table;
  return table;
}

}  // namespace

char32_t NextCodePoint(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  // Expects i < text.size(). ASCII, and a lead byte with nothing after it, is returned as its own
  // value.
  if (lead < 0x80 || i + 1 >= text.size()) {
    ++i;
    return lead;
  }
  int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  // The shift keeps the lead's payload bits: for C3 BC the length is 2, the mask 0x1F leaves 3,
  // and 3 * 64 + 0x3C gives U+00FC.
  char32_t cp = lead & (0x7F >> length);
  size_t k = i + 1;
  // A sequence cut off by the end of the text stops there, so i stays within the size.
  for (; k < i + static_cast<size_t>(length) && k < text.size(); ++k) cp = (cp << 6) | (byte(k) & 0x3F);
  i = k;
  return cp;
}

int Cp437ByteOf(char32_t code_point) {
  if (code_point < 128) return static_cast<int>(code_point);
  const auto& entries = High().entries;
  // Byte 0 is the least second member, so the search cannot land behind the entry with this code
  // point.
  const auto it = std::lower_bound(entries.begin(), entries.end(), std::make_pair(code_point, static_cast<unsigned char>(0)));
  if (it == entries.end() || it->first != code_point) return -1;
  return it->second;
}

Cp437Text ToCp437(std::string_view utf8) {
  Cp437Text out;
  out.bytes.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out.bytes.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    const char32_t cp = NextCodePoint(utf8, i);
    // Counts in the converted bytes, not in the UTF-8 input, and is taken before this character's
    // byte is added.
    const uint64_t offset = out.bytes.size();
    if (!out.decoded_wrongly && (cp == 0xFFFD || (cp >= 0x80 && cp <= 0x9F))) {
      out.decoded_wrongly = true;
      out.first_wrong = {offset, cp};
    }
    const int b = Cp437ByteOf(cp);
    if (b < 0) {
      // The question mark keeps one byte per character, so later offsets still fit.
      out.unmapped.push_back({offset, cp});
      out.bytes.push_back('?');
    } else {
      out.bytes.push_back(static_cast<char>(b));
    }
  }
  return out;
}

}  // namespace grammatik
