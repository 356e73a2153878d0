// The token scanner of silben: reads a compiled grammar token by token and,
// in copy mode, writes every byte between tokens to the output as it passes
// over it, so that a caller who echoes each token (or a replacement) once
// reproduces the file.
//
// The scanner works on the reader's buffered bytes in place. It classifies
// them 64 at a time into a bit mask of the places where tokens begin and
// end; a token is then two set bits, found by counting zero bits. The
// current token points into the reader's buffer, unless it began in one
// buffer load and ended in the next.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/reader.h"
#include "common/writer.h"
#include "syllables/byte_classes.h"

namespace syllables {

/// Characters of a token beyond this many are dropped.
inline constexpr size_t kMaxTokenLength = 255;

/// The scanner's state for one pass over a file.
struct Scanner {
  /// The file being read.
  common::Reader* input = nullptr;
  /// Copy mode when not null: separators go here, and EchoToken writes here.
  common::Writer* output = nullptr;
  /// The reader's buffered bytes that the scanner works on. The reader
  /// consumes them all when the scanner asks it for more.
  const unsigned char* view = nullptr;
  size_t size = 0;
  /// Offset of `view` in the file.
  uint64_t view_offset = 0;
  /// The block of up to 64 bytes being scanned: its index in the view, and
  /// the places in it where a token begins or ends that have not been
  /// passed yet (bit i for index block + i). They alternate, beginning
  /// with a beginning; a last beginning without an end is a token that
  /// goes on in the next block.
  size_t block = 0;
  uint64_t places = 0;
  /// Index in the view up to which the bytes have been classified.
  size_t classified = 0;
  /// True when the byte before `classified` is a token character.
  bool in_token = false;
  /// Index of the first ^Z in the view, once classified; the text ends
  /// there. SIZE_MAX before.
  size_t end_mark = SIZE_MAX;
  /// Index in the view behind the last token delivered: the separators from
  /// here on have not been copied yet. Kept in copy mode, and at the end of
  /// the input.
  size_t pos = 0;
  /// True once the input has ended (at its physical end or at a ^Z).
  bool ended = false;
  /// The current token's first `length` characters (at most
  /// kMaxTokenLength): in the reader's buffer, or in `held`. Valid until
  /// the next ScanToken.
  const char* token = "";
  /// Length of the current token; 0 only at the end of the input.
  size_t length = 0;
  /// Offset of the current token's first character.
  uint64_t token_offset = 0;
  /// Characters of the current token in the file (more than `length` when
  /// the token was cut).
  uint64_t token_run = 0;
  /// The kept characters of a token that went on in the next buffer load.
  char held[kMaxTokenLength];

  std::string_view Token() const { return std::string_view(token, length); }
};

/// Offset of the first byte that the scanner has not passed over, at the
/// end of the input (and in copy mode): the size of the text that it read,
/// up to a ^Z.
inline uint64_t ScanOffset(const Scanner& s) { return s.view_offset + s.pos; }

/// Reads the first token of the input; `offset` is where in the file the
/// reader stands, from which the offsets of the tokens count.
void StartScan(Scanner& s, uint64_t offset = 0);

/// ScanToken when the block holds no whole token any more: a token that
/// goes on, the next block, the next buffer load, the end of the input.
void ScanTokenSlowly(Scanner& s);

/// Reads the next token; the empty token once the input has ended.
inline void ScanToken(Scanner& s) {
  const uint64_t rest = s.places & (s.places - 1);
  if (rest == 0) return ScanTokenSlowly(s);
  const size_t begin = s.block + static_cast<size_t>(std::countr_zero(s.places));
  const size_t end = s.block + static_cast<size_t>(std::countr_zero(rest));
  s.places = rest & (rest - 1);
  if (s.output != nullptr && begin != s.pos)
    s.output->Write(std::string_view(reinterpret_cast<const char*>(s.view + s.pos), begin - s.pos));
  // Within one block: shorter than kMaxTokenLength.
  const size_t run = end - begin;
  s.token = reinterpret_cast<const char*>(s.view + begin);
  s.length = run;
  s.token_run = run;
  s.token_offset = s.view_offset + begin;
  s.pos = end;
}

/// Writes the current token unchanged to the output (copy mode only).
inline void EchoToken(Scanner& s) { s.output->Write(s.Token()); }

}  // namespace syllables
