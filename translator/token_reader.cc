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
  std::string_view bytes = r.file.Available();
  r.span = r.next = reinterpret_cast<const unsigned char*>(bytes.data());
  r.end = r.next + bytes.size();
  return !bytes.empty();
}

// The next byte of the file, or common::kEndOfInput at its physical end.
int ReadByte(TokenReader& r) {
  if (r.next == r.end && !NextSpan(r)) return common::kEndOfInput;
  return *r.next++;
}

// Reads the rest of a comment whose "{" was read, up to and including the
// next "}". False when the file ends first.
bool SkipComment(TokenReader& r) {
  for (;;) {
    if (r.next != r.end) {
      const void* close = std::memchr(r.next, '}', static_cast<size_t>(r.end - r.next));
      if (close != nullptr) {
        r.next = static_cast<const unsigned char*>(close) + 1;
        return true;
      }
      r.next = r.end;
    }
    if (!NextSpan(r)) return false;
  }
}

}  // namespace

TokenReader StartTokenReader(common::Reader file) {
  TokenReader reader{std::move(file)};
  reader.look_ahead = ReadByte(reader);
  return reader;
}

bool NextToken(TokenReader& r, Token* token) {
  int c = r.look_ahead;
  // Separators and comments.
  while (!IsTokenByte(c)) {
    if (c == common::kEndOfInput) return false;
    if (c == '{' && !SkipComment(r)) {
      r.look_ahead = common::kEndOfInput;
      return false;
    }
    c = ReadByte(r);
  }
  // The run of token characters; what does not fit is read and dropped.
  // The span is followed in locals, which the stores of the characters
  // cannot be taken to change.
  const unsigned char* next = r.next;
  const unsigned char* end = r.end;
  size_t n = 0;
  do {
    if (n < kMaxTokenLength)
      token->text[n++] = static_cast<char>(common::UpcaseUmlautByte(static_cast<unsigned char>(c)));
    if (next != end) {
      c = *next++;
    } else {
      r.next = next;
      c = ReadByte(r);
      next = r.next;
      end = r.end;
    }
  } while (IsTokenByte(c));
  r.next = next;
  r.look_ahead = c;
  token->length = n;
  return true;
}

bool AtEndOfSource(TokenReader& r) {
  if (IsTokenByte(r.look_ahead)) return false;
  for (;;) {
    if (r.next == r.end && !NextSpan(r)) return true;
    const unsigned char c = *r.next;
    if (c == common::kDosEof) return true;
    if (c > 32) return false;
    ++r.next;
  }
}

}  // namespace translator
