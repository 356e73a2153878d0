// SPDX-License-Identifier: MIT
// Line and column of a byte offset in the source, worked out only for the
// places that are shown, by reading the file again from a known place (the
// place read up to, or a checkpoint before or after it): memory stays fixed
// whatever the size of the file. The line shown comes from the bytes the
// search passed over where it can, so that a place in order costs no read
// of its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "common/reader.h"

namespace grammatik {

/// Where an offset stands: line and column counted from 1 (a column is a
/// byte, as every character of code page 437 is), and where its line
/// begins.
struct LineColumn {
  uint64_t line = 1;
  uint64_t column = 1;
  /// Offset of the line's first byte.
  uint64_t line_start = 0;
};

/// A part of one source line to show, at most kShownBytes long.
struct LineExcerpt {
  /// The bytes, without the line end.
  std::string text;
  /// The column of its first byte.
  uint64_t first_column = 1;
  /// True when the line goes on before or after the part shown.
  bool cut_front = false;
  bool cut_back = false;
};

/// The most bytes of a line that are shown.
inline constexpr size_t kShownBytes = 320;
/// How much of a long line is shown in front of the place.
inline constexpr uint64_t kShownBefore = 120;
/// The bytes of the current line that the locator keeps behind the place
/// read up to: all that an excerpt shows in front of its place.
inline constexpr size_t kKeptBytes = kShownBytes;

class LineLocator {
 public:
  /// Locates offsets in the file that `file` reads; the file is read
  /// through readers of its own (Reader::PartFrom), `file` is not moved.
  explicit LineLocator(const common::Reader& file) : file_(file) {}

  /// Where `offset` stands; an offset past the end counts as the end.
  LineColumn Find(uint64_t offset);

  /// The part of the line of `place` around the `length` bytes at
  /// `offset` (a place on that line).
  LineExcerpt Excerpt(const LineColumn& place, uint64_t offset, uint32_t length);
  /// The same into `excerpt`, whose text keeps its room from one call to
  /// the next.
  void Excerpt(const LineColumn& place, uint64_t offset, uint32_t length, LineExcerpt& excerpt);

 private:
  /// A place passed over on an earlier search, from which a later one
  /// that must go back starts.
  struct Checkpoint {
    uint64_t offset = 0;
    uint64_t line = 1;
    uint64_t line_start = 0;
  };
  /// Starts reading again at the last checkpoint at or before `offset`.
  void GoBackTo(uint64_t offset);
  /// Goes on at the last checkpoint at or before `offset` when it lies past
  /// the place read up to.
  void SkipAheadTo(uint64_t offset);
  void AddCheckpoint();
  /// The bytes of the excerpt from `from` on, read from the file.
  void ReadExcerpt(uint64_t from, LineExcerpt& excerpt) const;

  const common::Reader& file_;
  /// The reader of the search, at `offset_`; none before the first.
  std::optional<common::Reader> reader_;
  /// The offset read up to, its line and where that line begins.
  uint64_t offset_ = 0;
  uint64_t line_ = 1;
  uint64_t line_start_ = 0;
  /// Checkpoints in order of offset, at least `spacing_` bytes apart; when
  /// the table is full every other one goes and the spacing doubles.
  std::array<Checkpoint, 256> checkpoints_{};
  size_t checkpoint_count_ = 0;
  uint64_t spacing_ = uint64_t{1} << 16;
  /// The last bytes passed over on the current line, up to `offset_`: at
  /// most kKeptBytes, from `kept_from_` on.
  std::string kept_;
  uint64_t kept_from_ = 0;
};

}  // namespace grammatik
