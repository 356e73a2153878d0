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

void ReadNameLine(common::Cursor& text, std::string& line) {
  line.clear();
  for (;;) {
    if (text.next == text.end && !common::NextSpan(text)) return;  // the physical end
    const std::string_view span = common::Rest(text);
    const size_t end = LineLength(span);
    if (line.size() < kMaxLineLength)
      line.append(span.data(), std::min(end, kMaxLineLength - line.size()));
    text.next += end;
    if (end == span.size()) continue;  // the line goes on in the next span
    if (static_cast<unsigned char>(span[end]) == common::kDosEof) return;  // a 26 is never passed
    ++text.next;  // the CR
    if (text.next == text.end && !common::NextSpan(text)) return;
    if (*text.next == '\n') ++text.next;
    return;
  }
}

bool OnlyBlanksLeft(common::Cursor& text) {
  for (;;) {
    const unsigned char* p = text.next;
    const unsigned char* const end = text.end;
    while (p < end && *p <= 32 && *p != common::kDosEof) ++p;
    text.next = p;
    if (p < end) return *p == common::kDosEof;
    if (!common::NextSpan(text)) return true;
  }
}

}  // namespace names
