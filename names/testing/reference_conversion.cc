// SPDX-License-Identifier: MIT
#include "names/testing/reference_conversion.h"

#include <algorithm>
#include <array>

#include "common/charset.h"

namespace names {

// Converts a whole text to name records in one pass, with `pos` shared between the line loop and
// the blank-skipping lambda. Each accepted line overwrites one record buffer, which is appended to
// the result.
std::string ReferenceNameFile(std::string_view text, uint8_t genus) {
  // Nothing behind the first 26 counts.
  text = text.substr(0, std::min(text.size(), text.find('\x1A')));
  size_t pos = 0;
  // Passes over the bytes up to 32; true when nothing else is left.
  auto only_blanks_left = [&] {
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) <= 32) ++pos;
    return pos == text.size();
  };
  const std::string_view name_starts = "2ABCDEFGHIJKLMNOPQRSTUVWXYZ\x8E\x99\x9A";
  // Declared outside the loop so that a shorter name keeps the tail of an earlier one.
  std::array<char, 18> record{};
  std::string file;
  for (;;) {
    size_t end = std::min(text.size(), text.find('\r', pos));
    std::string line = common::UpcaseUmlaut(text.substr(pos, std::min<size_t>(end - pos, 255)));
    pos = end;
    if (pos < text.size() && ++pos < text.size() && text[pos] == '\n') ++pos;
    bool name_line = !line.empty() && name_starts.find(line[0]) != std::string_view::npos;
    // A last line is stored even if it starts no name, so empty text yields one record of length
    // 0.
    if (!name_line && !only_blanks_left()) continue;
    size_t mark = line.find('2');
    if (mark != std::string::npos) line.erase(mark, 1);
    // Cutting after the mark is gone lets a 16-character line with a "2" keep its other 15.
    line.resize(std::min<size_t>(line.size(), 15));
    record[0] = static_cast<char>(line.size());
    std::copy(line.begin(), line.end(), record.begin() + 1);
    record[16] = static_cast<char>(genus);
    record[17] = mark != std::string::npos ? 2 : 1;
    file.append(record.data(), record.size());
    if (only_blanks_left()) return file;
  }
}

}  // namespace names
