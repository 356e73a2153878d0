// SPDX-License-Identifier: MIT
#include "common/hints.h"

#include "common/charset.h"
#include "common/utf8.h"

namespace common {

// Turns the start of an input into German hint lines and gets hold of that start through a file
// system wrapper. Both ways of opening for reading pass through Keep, which holds on to a second
// reader over the first input that allows one. Start then drains and closes that reader.
bool LooksLikeUtf8(std::string_view text) { return FirstUtf8Sequence(text).has_value(); }

bool HasLfOnlyLineEnd(std::string_view text) {
  for (size_t i = text.find('\n'); i != std::string_view::npos; i = text.find('\n', i + 1)) {
    // Testing i == 0 first keeps text[i - 1] in range: in "\nanna\r\n" the LF at 0 counts at once.
    if (i == 0 || text[i - 1] != '\r') return true;
  }
  return false;
}

std::vector<std::string> SourceHints(const std::string& name, std::string_view text) {
  std::vector<std::string> lines;
  if (LooksLikeUtf8(text)) {
    lines.push_back("Hinweis: " + name + " scheint UTF-8 zu sein; umwandeln mit iconv -f UTF-8 -t CP437");
  }
  return lines;
}

std::vector<std::string> NameListHints(const std::string& name, std::string_view text) {
  std::vector<std::string> lines = SourceHints(name, text);
  if (HasLfOnlyLineEnd(text)) {
    lines.push_back("Hinweis: die Zeilen von " + name +
                    " enden nur mit LF, so laufen die Namen in einen Datensatz; "
                    "umwandeln mit sed -i 's/$/\\r/'");
  }
  return lines;
}

std::optional<Reader> FirstInputKept::OpenRead(const std::string& name) {
  return Keep(inner_.OpenRead(name));
}

std::optional<Reader> FirstInputKept::OpenResolved(const std::string& path, FileInfo& info) {
  return Keep(inner_.OpenResolved(path, info));
}

std::optional<Reader> FirstInputKept::Keep(std::optional<Reader> reader) {
  // A failed open, or an input that PartFrom cannot read twice, leaves first_ empty, so the next
  // open is tried.
  if (reader && !first_) first_ = reader->PartFrom(0);
  return reader;
}

std::string FirstInputKept::Name() const { return first_ ? first_->name() : std::string(); }

std::string FirstInputKept::Start() {
  std::string start;
  if (!first_) return start;
  while (start.size() < kHintScanLimit) {
    std::string_view bytes = first_->Available();
    if (bytes.empty()) break;
    bytes = bytes.substr(0, kHintScanLimit - start.size());
    const size_t eof = bytes.find(static_cast<char>(kDosEof));
    // Without a byte 26 eof is npos, and substr then takes the whole span.
    start.append(bytes.substr(0, eof));
    if (eof != std::string_view::npos) break;
    first_->Consume(bytes.size());
  }
  first_->Close();
  return start;
}

}  // namespace common
