// The token scanner of silben: reads a compiled grammar token by token and,
// in copy mode, writes every byte between tokens to the output as it passes
// over it, so that a caller who echoes each token (or a replacement) once
// reproduces the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/reader.h"
#include "common/writer.h"

namespace syllables {

/// Characters of a token beyond this many are dropped.
inline constexpr size_t kMaxTokenLength = 255;

/// The scanner's state for one pass over a file.
struct Scanner {
  /// The file being read.
  common::Reader* input = nullptr;
  /// Copy mode when not null: separators go here, and EchoToken writes here.
  common::Writer* output = nullptr;
  /// The character read last and not yet consumed; common::kEndOfInput once
  /// the input has ended (at its physical end or at a ^Z).
  int look_ahead = common::kEndOfInput;
  /// The current token's characters (the first `length` are valid).
  char token[kMaxTokenLength];
  /// Length of the current token; 0 only at the end of the input.
  size_t length = 0;
  /// Offset in the file of the current token's first character.
  uint64_t token_offset = 0;
  /// Characters of the current token in the file (more than `length` when
  /// the token was cut).
  uint64_t token_run = 0;
  /// Bytes taken from the input so far, `look_ahead` included.
  uint64_t consumed = 0;

  std::string_view Token() const { return std::string_view(token, length); }
};

/// Reads the next character of the input into `look_ahead` and the token
/// that begins there: at the start of a file, the first token.
void StartScan(Scanner& s);

/// Reads the next token; the empty token once the input has ended.
void ScanToken(Scanner& s);

/// Writes the current token unchanged to the output (copy mode only).
inline void EchoToken(Scanner& s) { s.output->Write(s.Token()); }

}  // namespace syllables
