// SPDX-License-Identifier: MIT
// One plain pass over the bytes of a grammar source, as the token reader
// splits them into comments and the rest, for what the tokens no longer
// show: the encoding the file was saved in, and comments written as if
// they nested.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "common/reader.h"

namespace grammatik {

/// A comment with a "{" inside, whose first "}" is followed by a "}"
/// outside any comment: the author meant the comments to nest.
struct NestedComment {
  /// The "{" inside the comment.
  uint64_t inner = 0;
  /// The "}" that ends the comment.
  uint64_t end = 0;
  /// The "}" after it that was meant to end the outer comment.
  uint64_t stray = 0;
};

/// What the pass found.
struct SourceScan {
  /// The file begins with the UTF-8 byte-order mark.
  bool bom = false;
  /// The first UTF-8 sequence outside comments whose bytes are not all
  /// token characters of code page 437, and its length.
  std::optional<uint64_t> utf8_outside;
  uint32_t utf8_length = 0;
  /// The first UTF-8 sequence inside a comment, and the count of them.
  std::optional<uint64_t> utf8_in_comment;
  uint64_t comment_sequences = 0;
  /// Counts of such sequences outside comments, and of bytes from 128 up
  /// that begin no valid UTF-8 sequence anywhere.
  uint64_t utf8_sequences = 0;
  uint64_t invalid_bytes = 0;
  /// Every character of the file has a byte in code page 437: an iconv from
  /// UTF-8 to CP437 would succeed (meaningful when invalid_bytes is 0).
  bool cp437_representable = true;
  /// The first byte from 192 up outside comments that is no token character
  /// and stands between two ASCII letters, as Windows-1252 writes ä or ß.
  std::optional<uint64_t> latin1;
  /// Comments meant to nest, in order; at most kMostNested are kept.
  std::vector<NestedComment> nested;

  /// True when the text outside comments is UTF-8: umsetzen then cuts
  /// words at its sequences.
  bool Utf8Source() const { return utf8_outside && utf8_sequences >= invalid_bytes; }
  /// True when the comments hold UTF-8 and the file is no code page 437
  /// text whose bytes happen to pair up: the box-drawing bytes of code page
  /// 437 form a sequence now and then, among many that form none.
  bool Utf8Comment() const { return utf8_in_comment && comment_sequences >= invalid_bytes; }
  /// True when `iconv -f UTF-8 -t CP437` would convert the whole file.
  bool ConvertsFromUtf8() const { return invalid_bytes == 0 && cp437_representable; }
};

/// The most nested comments a scan keeps.
inline constexpr size_t kMostNested = 256;

/// Feeds a source to the pass span by span.
class SourceScanner {
 public:
  /// Takes the next `bytes` of the file.
  void Add(std::string_view bytes);
  /// Ends the pass and gives what it found.
  SourceScan Finish();

 private:
  void Byte(unsigned char b);
  void EndSequence();

  SourceScan scan_;
  uint64_t offset_ = 0;
  bool in_comment_ = false;
  // The "{" inside the current comment, and the end of the last comment
  // that had one, waiting for a "}" outside.
  std::optional<uint64_t> inner_;
  std::optional<NestedComment> waiting_;
  // The UTF-8 sequence being read: its start, bytes still wanted, the
  // range of the next byte, its code point so far, whether all its bytes
  // are token characters and whether it began in a comment.
  uint64_t sequence_start_ = 0;
  int wanted_ = 0;
  unsigned char next_min_ = 0x80;
  unsigned char next_max_ = 0xBF;
  uint32_t code_point_ = 0;
  bool all_token_chars_ = false;
  bool sequence_in_comment_ = false;
  // The bytes before: the last one, and a byte from 192 up waiting for an
  // ASCII letter after it.
  unsigned char last_ = ' ';
  std::optional<uint64_t> latin1_candidate_;
};

/// The spans of another reader, each fed to a scanner as it is taken:
/// the pass over the bytes made by the reading of another pass, so that
/// the file is read once for both. The scanner sees the whole file only
/// when its reader is read to the end.
class ScanningSource final : public common::ReaderSource {
 public:
  /// Reads `file` and feeds `scanner` (none: the spans are only passed
  /// on), which must outlive the source.
  ScanningSource(common::Reader file, SourceScanner* scanner) : file_(std::move(file)), scanner_(scanner) {}
  std::string_view Read() override;
  uint64_t Size() const override;
  /// A source of the same file that feeds no scanner.
  std::unique_ptr<common::ReaderSource> From(uint64_t offset) const override;

 private:
  common::Reader file_;
  SourceScanner* scanner_;
  /// The size of the span handed out last, read once the next is asked for.
  size_t handed_ = 0;
};

}  // namespace grammatik
