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

// Takes the file's next span in hand, once the one in hand is all read.
// False at the physical end of the file.
bool NextSpan(TokenReader& r) {
  r.file.Consume(static_cast<size_t>(r.end - r.span));
  r.span_offset += static_cast<uint64_t>(r.end - r.span);
  std::string_view bytes = r.file.Available();
  r.span = r.next = reinterpret_cast<const unsigned char*>(bytes.data());
  r.end = r.next + bytes.size();
  return !bytes.empty();
}

}  // namespace

namespace token_reader_internal {

int ReadByteAfterSpan(TokenReader& r) {
  if (!NextSpan(r)) return common::kEndOfInput;
  return *r.next++;
}

bool SkipComment(TokenReader& r) {
  // The "{" was read last, unless the end test has passed over blanks
  // behind it since.
  if (!r.comment_offset_set) r.comment_offset = ReadOffset(r) - 1;
  r.comment_offset_set = false;
  for (;;) {
    if (r.next != r.end) {
      const void* close = std::memchr(r.next, '}', static_cast<size_t>(r.end - r.next));
      if (close != nullptr) {
        r.next = static_cast<const unsigned char*>(close) + 1;
        return true;
      }
      r.next = r.end;
    }
    if (!NextSpan(r)) {
      r.comment_unclosed = true;
      return false;
    }
  }
}

}  // namespace token_reader_internal

TokenReader StartTokenReader(common::Reader file) {
  TokenReader reader{std::move(file)};
  reader.look_ahead = token_reader_internal::ReadByteAfterSpan(reader);
  return reader;
}

bool AtEndOfSource(TokenReader& r) {
  if (IsTokenByte(r.look_ahead)) return false;
  // A "{" in the look-ahead is the byte before the first one passed over.
  // The test passes over bytes only right after a token, so the "{" is
  // noted once, before the first byte passed over.
  if (r.look_ahead == '{' && !r.comment_offset_set) {
    r.comment_offset = ReadOffset(r) - 1;
    r.comment_offset_set = true;
  }
  for (;;) {
    if (r.next == r.end && !NextSpan(r)) return true;
    const unsigned char c = *r.next;
    if (c == common::kDosEof) return true;
    if (c > 32) return false;
    ++r.next;
  }
}

}  // namespace translator
