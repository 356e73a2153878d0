#include "names/buffered_line.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>

#include "common/bytes16.h"
#include "common/charset.h"
#include "names/conversion.h"
#include "names/name_text.h"

namespace names {
namespace {

using common::Bytes16;
using common::kBytes16Size;

// True for the bytes that begin a name line once upcased.
const std::array<bool, 256>& NameStarts() {
  static const std::array<bool, 256> starts = [] {
    std::string all(256, '\0');
    for (size_t c = 0; c < all.size(); ++c) all[c] = static_cast<char>(c);
    common::UpcaseUmlautInPlace(all);
    std::array<bool, 256> t{};
    for (size_t c = 0; c < all.size(); ++c) t[c] = IsNameStart(static_cast<unsigned char>(all[c]));
    return t;
  }();
  return starts;
}

// The bytes of `b` that end a line, as HighBits16.
unsigned LineEnds(Bytes16 b) {
  using common::Equal16, common::Splat16;
  return common::HighBits16(Equal16(b, Splat16('\r')) | Equal16(b, Splat16(common::kDosEof)));
}

// The bytes of `b` that are a "2", as HighBits16.
unsigned Marks(Bytes16 b) { return common::HighBits16(common::Equal16(b, common::Splat16('2'))); }

// Where the line that begins at the first byte of a span of buffered bytes
// ends, and where its stress mark stands.
struct LineExtent {
  // Index of the CR or 26 that ends the line, or the span's size when the
  // span holds neither.
  size_t end;
  // Index of the line's first "2" when there is one in front of `end`;
  // otherwise any index from `end` on.
  size_t first_mark;
};

// The extent of the line at the start of `span`, whose first bytes are
// `first` (LoadUpTo16(span, 0)).
LineExtent ScanLine(std::string_view span, Bytes16 first) {
  using common::FirstSet16;
  unsigned ends = LineEnds(first);
  unsigned marks = Marks(first);
  if (ends != 0) return {FirstSet16(ends), FirstSet16(marks)};
  // A line longer than sixteen bytes.
  size_t mark = marks != 0 ? FirstSet16(marks) : span.size();
  for (size_t at = kBytes16Size; at < span.size(); at += kBytes16Size) {
    Bytes16 b = common::LoadUpTo16(span, at);
    if (mark == span.size() && Marks(b) != 0) mark = at + FirstSet16(Marks(b));
    ends = LineEnds(b);
    if (ends != 0) return {at + FirstSet16(ends), mark};
  }
  return {span.size(), span.size()};
}

// Stores into `record` the name of a line with the extent `line`, whose
// first 16 bytes are `first` and whose bytes 1 to 16 are `second`: the line
// kept to its first 255 characters, its first "2" taken out, cut to the
// name field and upcased, and the Betonung that goes with it. Only the
// name's own bytes of the field change.
void StoreLineName(NameRecord& record, LineExtent line, Bytes16 first, Bytes16 second) {
  using common::FirstBytes16, common::UpcaseUmlaut16;
  size_t kept = std::min(line.end, kMaxLineLength);
  bool stressed = line.first_mark < kept;
  size_t length = std::min(kMaxNameLength, kept - (stressed ? 1 : 0));
  // The field takes at most the first 16 bytes of the line, one of them
  // perhaps the "2" that is taken out.
  Bytes16 name = UpcaseUmlaut16(first);
  if (stressed && line.first_mark < length) {
    Bytes16 before = FirstBytes16(line.first_mark);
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

BufferedEnd ConvertBufferedLines(common::Reader& text, std::string_view span, NameRecord& record,
                                 common::Writer& name_file, uint8_t genus) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(span.data());
  const std::array<bool, 256>& starts = NameStarts();
  record.genus = genus;
  size_t at = 0;  // the first byte of the line
  for (;;) {
    if (at == span.size() || !starts[bytes[at]]) break;
    std::string_view rest(span.data() + at, span.size() - at);
    Bytes16 first, second;
    if (rest.size() > kBytes16Size) {
      first = common::Load16(bytes + at);
      second = common::Load16(bytes + at + 1);
    } else {
      first = common::LoadUpTo16(rest, 0);
      second = common::LoadUpTo16(rest, 1);
    }
    LineExtent line = ScanLine(rest, first);
    size_t next = at + line.end;  // the first byte behind the line and its end
    if (next == span.size()) break;
    if (bytes[next] == '\r') {
      // Whether an LF follows is asked of the next read, which may fail:
      // then the line is not converted. The general path does that.
      if (++next == span.size()) break;
      if (bytes[next] == '\n') ++next;
    }
    StoreLineName(record, line, first, second);
    AppendRecord(name_file, record);
    at = next;
    // A byte above 32 right behind the line: more names follow.
    if (at < span.size() && bytes[at] > 32) continue;
    text.Consume(at);
    return OnlyBlanksLeft(text) ? BufferedEnd::kTextEnded : BufferedEnd::kMoreLines;
  }
  text.Consume(at);
  return BufferedEnd::kLineLeft;
}

}  // namespace names
