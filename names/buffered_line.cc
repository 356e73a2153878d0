#include "names/buffered_line.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "common/charset.h"
#include "names/byte_block.h"
#include "names/conversion.h"
#include "names/name_text.h"

namespace names {
namespace {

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

// The bytes of `b` that end a line, as HighBits.
unsigned LineEnds(Block b) { return HighBits(Equal(b, Splat('\r')) | Equal(b, Splat(kEndOfText))); }

// The bytes of `b` that are a "2", as HighBits.
unsigned Marks(Block b) { return HighBits(Equal(b, Splat('2'))); }

// Where the line that begins at the first byte of a run of buffered bytes
// ends, and where its stress mark stands.
struct LineExtent {
  // Index of the CR or 26 that ends the line, or the run's size when the
  // run holds neither.
  size_t end;
  // Index of the line's first "2" when there is one in front of `end`;
  // otherwise any index from `end` on.
  size_t first_mark;
};

// The extent of the line at the start of `run`, whose first bytes are
// `first` (LoadUpTo16(run, 0)).
LineExtent ScanLine(std::string_view run, Block first) {
  unsigned ends = LineEnds(first);
  unsigned marks = Marks(first);
  if (ends != 0) return {FirstSet(ends), FirstSet(marks)};
  // A line longer than a block.
  size_t mark = marks != 0 ? FirstSet(marks) : run.size();
  for (size_t at = kBlockSize; at < run.size(); at += kBlockSize) {
    Block b = LoadUpTo16(run, at);
    if (mark == run.size() && Marks(b) != 0) mark = at + FirstSet(Marks(b));
    ends = LineEnds(b);
    if (ends != 0) return {at + FirstSet(ends), mark};
  }
  return {run.size(), run.size()};
}

// Stores into `record` the name of a line with the extent `line`, whose
// first 16 bytes are `first` and whose bytes 1 to 16 are `second`: the line
// kept to its first 255 characters, its first "2" taken out, cut to the
// name field and upcased, and the Betonung that goes with it. Only the
// name's own bytes of the field change.
void StoreLineName(NameRecord& record, LineExtent line, Block first, Block second) {
  size_t kept = std::min(line.end, kMaxLineLength);
  bool stressed = line.first_mark < kept;
  size_t length = std::min(kMaxNameLength, kept - (stressed ? 1 : 0));
  // The field takes at most the first 16 bytes of the line, one of them
  // perhaps the "2" that is taken out.
  Block name = Upcase(first);
  if (stressed && line.first_mark < length) {
    Block before = FirstBytes(line.first_mark);
    name = (name & before) | (Upcase(second) & ~before);
  }
  // The 15 bytes of the name field and the Genus behind them, as one block
  // of the record's bytes; the Genus is never among the bytes stored.
  auto* field_bytes = reinterpret_cast<unsigned char*>(&record) + offsetof(NameRecord, name_chars);
  Block stored = FirstBytes(length);
  Block field = (name & stored) | (Load(field_bytes) & ~stored);
  std::memcpy(field_bytes, &field, sizeof field);
  record.name_length = static_cast<uint8_t>(length);
  record.betonung = stressed ? kSecondSyllableStressed : kNotStressed;
}

}  // namespace

BufferedEnd ConvertBufferedLines(common::Reader& text, std::string_view run, NameRecord& record,
                                 common::Writer& name_file, uint8_t genus) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(run.data());
  const std::array<bool, 256>& starts = NameStarts();
  record.genus = genus;
  size_t at = 0;  // the first byte of the line
  for (;;) {
    if (at == run.size() || !starts[bytes[at]]) break;
    std::string_view rest(run.data() + at, run.size() - at);
    Block first, second;
    if (rest.size() > kBlockSize) {
      first = Load(bytes + at);
      second = Load(bytes + at + 1);
    } else {
      first = LoadUpTo16(rest, 0);
      second = LoadUpTo16(rest, 1);
    }
    LineExtent line = ScanLine(rest, first);
    size_t next = at + line.end;  // the first byte behind the line and its end
    if (next == run.size()) break;
    if (bytes[next] == '\r') {
      // Whether an LF follows is asked of the next load, which may fail:
      // then the line is not converted. The general path does that.
      if (++next == run.size()) break;
      if (bytes[next] == '\n') ++next;
    }
    StoreLineName(record, line, first, second);
    AppendRecord(name_file, record);
    at = next;
    // A byte above 32 right behind the line: more names follow.
    if (at < run.size() && bytes[at] > 32) continue;
    text.Consume(at);
    return OnlyBlanksLeft(text) ? BufferedEnd::kTextEnded : BufferedEnd::kMoreLines;
  }
  text.Consume(at);
  return BufferedEnd::kLineLeft;
}

}  // namespace names
