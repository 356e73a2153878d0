// SPDX-License-Identifier: MIT
#include "translator/token_reader.h"

#include <cstring>
#include <utility>

#include "common/charset.h"

namespace translator {
namespace {

// The end of the file reads as a separator.
static_assert(!common::IsTokenChar(static_cast<unsigned char>(common::kEndOfInput)));

bool IsTokenByte(int c) { return common::IsTokenChar(static_cast<unsigned char>(c)); }

}  // namespace

namespace token_reader_internal {

int ReadByteAfterSpan(common::Cursor& c) {
  if (!common::NextSpan(c)) return common::kEndOfInput;
  return *c.next++;
}

bool SkipComment(TokenReader& r) {
  // The "{" was read last, unless the end test has passed over blanks
  // behind it since.
  common::Cursor& c = r.file.cursor();
  if (!r.comment_offset_set) r.comment_offset = common::Offset(c) - 1;
  r.comment_offset_set = false;
  for (;;) {
    if (c.next != c.end) {
      const void* close = std::memchr(c.next, '}', static_cast<size_t>(c.end - c.next));
      if (close != nullptr) {
        c.next = static_cast<const unsigned char*>(close) + 1;
        return true;
      }
      c.next = c.end;
    }
    if (!common::NextSpan(c)) {
      r.comment_unclosed = true;
      return false;
    }
  }
}

}  // namespace token_reader_internal

TokenReader StartTokenReader(common::Reader file) {
  TokenReader reader{std::move(file)};
  // Bytes that the file holds in hand already (a look at its start) are
  // read first.
  reader.look_ahead = reader.file.Get();
  return reader;
}

bool AtEndOfSource(TokenReader& r) {
  if (IsTokenByte(r.look_ahead)) return false;
  // A "{" in the look-ahead is the byte before the first one passed over.
  // The test passes over bytes only right after a token, so the "{" is
  // noted once, before the first byte passed over.
  common::Cursor& cursor = r.file.cursor();
  if (r.look_ahead == '{' && !r.comment_offset_set) {
    r.comment_offset = common::Offset(cursor) - 1;
    r.comment_offset_set = true;
  }
  for (;;) {
    if (cursor.next == cursor.end && !common::NextSpan(cursor)) return true;
    const unsigned char c = *cursor.next;
    if (c == common::kDosEof) return true;
    if (c > 32) return false;
    ++cursor.next;
  }
}

}  // namespace translator
