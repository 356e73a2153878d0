// SPDX-License-Identifier: MIT
#include "translator/hints.h"

#include "common/charset.h"
#include "common/utf8.h"
#include "translator/kinds.h"

namespace translator {

// Copies the start of the source out of the reader's current span and turns a UTF-8 sequence found
// there into one hint line. Without a byte 26, find gives npos and substr keeps everything.
std::string FirstSpan(common::Reader& source) {
  std::string_view bytes = source.Available();
  bytes = bytes.substr(0, kHintScanLimit);
  return std::string(bytes.substr(0, bytes.find(static_cast<char>(common::kDosEof))));
}

std::vector<std::string> SourceHints(const std::string& name, std::string_view text) {
  std::vector<std::string> lines;
  if (common::FirstUtf8Sequence(text)) {
    lines.push_back(common::FormatText(KindOf(Kind::kUtf8Hint).format, {name}));
  }
  return lines;
}

}  // namespace translator
