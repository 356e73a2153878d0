// SPDX-License-Identifier: MIT
#include "names/hints.h"

#include <algorithm>

#include "common/charset.h"
#include "common/utf8.h"
#include "names/conversion.h"
#include "names/name_text.h"

namespace names {
namespace {

bool IsText(char c) { return static_cast<unsigned char>(c) > 32; }

// True when `line` holds text on both sides of an LF.
bool TextOnBothSidesOfAnLf(std::string_view line) {
  auto first = std::find_if(line.begin(), line.end(), IsText);
  auto behind_last = std::find_if(line.rbegin(), line.rend(), IsText).base();
  return first < behind_last && std::find(first, behind_last, '\n') != behind_last;
}

}  // namespace

ListStart ListStartOf(const std::string& name, std::string_view span, std::optional<uint64_t> size) {
  ListStart start;
  start.name = name;
  const size_t eof = span.find(static_cast<char>(common::kDosEof));
  start.bytes.assign(span.substr(0, std::min({eof, span.size(), kHintScanLimit})));
  if (eof != std::string_view::npos) {
    start.whole = eof <= kHintScanLimit;
  } else {
    start.whole = span.size() <= kHintScanLimit && size == span.size();
  }
  return start;
}

bool LfJoinsNames(const ListStart& start) {
  // The reading of the conversion: a line up to the next CR, of which the
  // first kMaxLineLength bytes are kept; its CR and an LF right behind it;
  // then every byte up to 32 in front of the next line.
  const std::string_view text = start.bytes;
  size_t pos = 0;
  for (;;) {
    const size_t end = std::min(text.find('\r', pos), text.size());
    const std::string_view line = text.substr(pos, std::min(end - pos, kMaxLineLength));
    pos = end;
    if (pos < text.size() && ++pos < text.size() && text[pos] == '\n') ++pos;
    while (pos < text.size() && !IsText(text[pos])) ++pos;
    const bool blanks_to_the_end = pos == text.size();
    // A name line gives a record, and so does the last line of the text,
    // whatever it begins with.
    const bool name_line =
        !line.empty() && IsNameStart(common::UpcaseUmlautByte(static_cast<unsigned char>(line[0])));
    if ((name_line || (blanks_to_the_end && start.whole)) && TextOnBothSidesOfAnLf(line)) return true;
    if (blanks_to_the_end) return false;
  }
}

std::vector<std::string> NameListHints(const ListStart& start) {
  std::vector<std::string> lines;
  if (common::FirstUtf8Sequence(start.bytes)) {
    lines.push_back("Hinweis: " + start.name +
                    " scheint UTF-8 zu sein; umwandeln mit iconv -f UTF-8 -t CP437");
  }
  if (LfJoinsNames(start)) {
    lines.push_back("Hinweis: die Zeilen von " + start.name +
                    " enden nur mit LF, so laufen die Namen in einen Datensatz; "
                    "umwandeln mit sed -i 's/\\r*$/\\r/'");
  }
  return lines;
}

}  // namespace names
