// SPDX-License-Identifier: MIT
#include "names/buffered_line.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "common/bytes16.h"
#include "common/charset.h"
#include "names/conversion.h"
#include "names/name_text.h"

namespace names {
namespace {

using common::Bytes16;

// True for the bytes that begin a name line once upcased.
const std::array<bool, 256> kNameStarts = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c)
    t[c] = IsNameStart(common::UpcaseUmlautByte(static_cast<unsigned char>(c)));
  return t;
}();

// The bytes of `b` that end a line, as HighBits16.
unsigned LineEnds(Bytes16 b) {
  using common::Equal16, common::Splat16;
  return common::HighBits16(Equal16(b, Splat16('\r')) | Equal16(b, Splat16(common::kDosEof)));
}

// The bytes of `b` that are a "2", as HighBits16.
unsigned Marks(Bytes16 b) { return common::HighBits16(common::Equal16(b, common::Splat16('2'))); }

// Stores into `record` the name of a line of `end` bytes (less than 16),
// whose first 16 bytes are `first` and whose bytes 1 to 16 are `second`:
// the line's first "2" taken out, the rest cut to the name field and
// upcased, and the Betonung that goes with it. Only the name's own bytes of
// the field change.
void StoreLineName(NameRecord& record, size_t end, Bytes16 first, Bytes16 second) {
  using common::FirstBytes16, common::UpcaseUmlaut16;
  size_t mark = common::FirstSet16(Marks(first));
  bool stressed = mark < end;
  size_t length = std::min(kMaxNameLength, end - (stressed ? 1 : 0));
  Bytes16 name = UpcaseUmlaut16(first);
  if (stressed) {
    Bytes16 before = FirstBytes16(mark);
    name = (name & before) | (UpcaseUmlaut16(second) & ~before);
  }
  // The 15 bytes of the name field and the Genus behind them, as sixteen
  // bytes of the record; the Genus is never among the bytes stored.
  auto* field_bytes = reinterpret_cast<unsigned char*>(&record) + offsetof(NameRecord, name_chars);
  Bytes16 stored = FirstBytes16(length);
  Bytes16 field = (name & stored) | (common::Load16(field_bytes) & ~stored);
  std::memcpy(field_bytes, &field, sizeof field);
  record.name_length = static_cast<uint8_t>(length);
  record.betonung = stressed ? kSecondSyllableStressed : kNotStressed;
}

}  // namespace

BufferedEnd ConvertBufferedLines(common::Cursor& text, NameRecord& record, common::Writer& name_file,
                                 uint8_t genus) {
  const std::string_view span = common::Rest(text);
  const unsigned char* const bytes = text.next;
  record.genus = genus;
  size_t at = 0;  // the first byte of the line
  for (;;) {
    if (at == span.size() || !kNameStarts[bytes[at]]) break;
    Bytes16 first = common::LoadUpTo16(span, at);
    Bytes16 second = common::LoadUpTo16(span, at + 1);
    // A line that does not end within its first sixteen bytes is for the
    // general path; so is one whose end is not in the buffer.
    unsigned ends = LineEnds(first);
    if (ends == 0) break;
    size_t end = common::FirstSet16(ends);
    size_t next = at + end;  // the first byte behind the line and its end
    if (bytes[next] == '\r') {
      // Whether an LF follows is asked of the next read, which may fail:
      // then the line is not converted. The general path does that.
      if (++next == span.size()) break;
      if (bytes[next] == '\n') ++next;
    }
    StoreLineName(record, end, first, second);
    AppendRecord(name_file, record);
    at = next;
    // A byte above 32 right behind the line: more names follow.
    if (at < span.size() && bytes[at] > 32) continue;
    text.next += at;
    return OnlyBlanksLeft(text) ? BufferedEnd::kTextEnded : BufferedEnd::kMoreLines;
  }
  text.next += at;
  return BufferedEnd::kLineLeft;
}

}  // namespace names
