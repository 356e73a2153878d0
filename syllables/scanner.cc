#include "syllables/scanner.h"

#include <array>
#include <cstring>

#include "common/charset.h"

namespace syllables {
namespace {

// ^Z ends the input: neither it nor anything behind it is read.
constexpr int kEndOfFileMark = 26;

enum CharClass : uint8_t { kSeparator, kTokenChar, kEnd };

// The class of each byte, indexed by the byte + 1 so that kEndOfInput (-1)
// has a place.
struct ClassTable {
  std::array<uint8_t, 257> of{};
  ClassTable() {
    for (int c = 0; c < 256; ++c)
      of[c + 1] = common::IsTokenChar(static_cast<unsigned char>(c)) ? kTokenChar : kSeparator;
    of[0] = kEnd;
    of[kEndOfFileMark + 1] = kEnd;
  }
};

const uint8_t* Classes() {
  static const ClassTable table;
  return table.of.data() + 1;
}

}  // namespace

void StartScan(Scanner& s) {
  int c = s.input->Get();
  if (c == kEndOfFileMark || c == common::kEndOfInput) {
    s.look_ahead = common::kEndOfInput;
  } else {
    s.look_ahead = c;
    ++s.consumed;
  }
  ScanToken(s);
}

void ScanToken(Scanner& s) {
  // The loops keep their state in locals: a store through a char pointer
  // could alias the reader's position and force it out of registers.
  const uint8_t* cls = Classes();
  common::Reader& in = *s.input;
  int c = s.look_ahead;
  uint64_t consumed = s.consumed;
  s.length = 0;
  s.token_run = 0;
  if (cls[c] == kEnd) return;
  if (cls[c] == kSeparator) {
    if (s.output != nullptr) {
      common::Writer& out = *s.output;
      do {
        out.Put(static_cast<char>(c));
        c = in.Get();
        ++consumed;
      } while (cls[c] == kSeparator);
    } else {
      do {
        c = in.Get();
        ++consumed;
      } while (cls[c] == kSeparator);
    }
  }
  const uint64_t start = consumed - 1;
  char token[kMaxTokenLength];
  size_t length = 0;
  while (cls[c] == kTokenChar) {
    if (length < kMaxTokenLength) token[length++] = static_cast<char>(c);
    c = in.Get();
    ++consumed;
  }
  if (cls[c] == kEnd) {
    // The end of the input, read by the loops above, is no character.
    --consumed;
    c = common::kEndOfInput;
  }
  std::memcpy(s.token, token, length);
  s.length = length;
  s.token_offset = start;
  s.token_run = consumed - start - (c == common::kEndOfInput ? 0 : 1);
  s.consumed = consumed;
  s.look_ahead = c;
}

}  // namespace syllables
