// SPDX-License-Identifier: MIT
#include "names/name_text.h"

#include <algorithm>
#include <cstring>

#include "common/charset.h"

namespace names {
namespace {

// The length of the line at the start of `span`: the index of the first CR
// or 26, or the size of `span` when it holds neither.
size_t LineLength(std::string_view span) {
  const char* p = span.data();
  const void* cr = std::memchr(p, '\r', span.size());
  size_t n = cr != nullptr ? static_cast<size_t>(static_cast<const char*>(cr) - p) : span.size();
  const void* eof = std::memchr(p, common::kDosEof, n);
  return eof != nullptr ? static_cast<size_t>(static_cast<const char*>(eof) - p) : n;
}

}  // namespace

void ReadNameLine(common::Reader& text, std::string& line) {
  line.clear();
  for (;;) {
    std::string_view span = text.Available();
    if (span.empty()) return;  // the physical end
    size_t end = LineLength(span);
    if (line.size() < kMaxLineLength)
      line.append(span.data(), std::min(end, kMaxLineLength - line.size()));
    text.Consume(end);
    if (end == span.size()) continue;  // the line goes on in the reader's next buffer
    if (static_cast<unsigned char>(span[end]) == common::kDosEof) return;  // a 26 is never passed
    text.Consume(1);  // the CR
    if (text.Peek() == '\n') text.Consume(1);
    return;
  }
}

bool OnlyBlanksLeft(common::Reader& text) {
  for (;;) {
    int c = text.Peek();
    if (c == common::kEndOfInput || c == common::kDosEof) return true;
    if (c > 32) return false;
    text.Consume(1);
  }
}

}  // namespace names
