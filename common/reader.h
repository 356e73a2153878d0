// SPDX-License-Identifier: MIT
// Buffered, byte-exact reading of a file: span by span through the
// reader's cursor (common/cursor.h), or one byte at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/cursor.h"

namespace common {

/// Returned by Get at the physical end of the input.
inline constexpr int kEndOfInput = -1;

/// Input that comes from elsewhere than a descriptor, span by span: the
/// hook through which test support feeds a reader from memory.
class ReaderSource {
 public:
  virtual ~ReaderSource() = default;
  /// The next span of the input, empty at its end; valid until the next
  /// call or the end of the source. A failing read throws RunError.
  virtual std::string_view Read() = 0;
  /// The size of the whole input.
  virtual uint64_t Size() const = 0;
  /// A second source over the same input, from `offset` bytes after its
  /// start (at most its size), with a position of its own.
  virtual std::unique_ptr<ReaderSource> From(uint64_t offset) const = 0;
};

class Reader {
 public:
  /// Reads the open file descriptor `fd`, which the reader then owns.
  static Reader FromFd(int fd, std::string name);
  /// Reads the spans that `source` gives.
  static Reader FromSource(std::unique_ptr<ReaderSource> source, std::string name);
  /// Reads `bytes` in memory, which must outlive the reader and its parts,
  /// as one span; it can be read again from any offset (PartFrom).
  static Reader FromBytes(std::string_view bytes, std::string name);

  Reader(Reader&& other) noexcept;
  Reader& operator=(Reader&& other) noexcept;
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  /// Closes the descriptor if Close was not called; reports nothing.
  ~Reader();

  /// The next byte (0..255), or kEndOfInput at the physical end, where it
  /// stays. A failing read throws RunError.
  int Get() {
    if (cursor_.next < cursor_.end) return *cursor_.next++;
    return GetSlow();
  }

  /// The span of buffered bytes in hand and the position in it, which Get,
  /// Available and Consume move too. Valid as long as the reader.
  Cursor& cursor() { return cursor_; }
  const Cursor& cursor() const { return cursor_; }

  /// The bytes that are buffered and not yet read, taking the next span
  /// when the one in hand is read; empty only at the physical end.
  std::string_view Available() {
    if (cursor_.next == cursor_.end) NextSpan(cursor_);
    return Rest(cursor_);
  }

  /// Consumes the first `n` bytes of Available().
  void Consume(size_t n) { cursor_.next += n; }

  /// The bytes not yet read, up to the physical end, all consumed. A
  /// failing read throws RunError.
  std::string ReadRest() {
    std::string bytes;
    for (std::string_view span = Available(); !span.empty(); span = Available()) {
      bytes.append(span);
      Consume(span.size());
    }
    return bytes;
  }

  /// Closes the file; a failing close throws RunError.
  void Close();

  /// The size of the input when it is fixed and known: a source's, or a
  /// regular file's (its size now); nullopt for a pipe or a device.
  std::optional<uint64_t> Size() const;

  /// A second reader over the same input, from `offset` bytes after its
  /// start, with a position of its own: for reading a file again that was
  /// opened once, without opening its name a second time. Its cursor counts
  /// offsets from the start of the input. Nullopt when the input has no
  /// fixed size (see Size) or no descriptor is left for it.
  std::optional<Reader> PartFrom(uint64_t offset) const;

  /// The name of the file, as the program formed it.
  const std::string& name() const { return name_; }

 private:
  friend bool NextSpan(Cursor& c);
  Reader() { cursor_.source = this; }
  int GetSlow();
  /// Puts the next span into the cursor; false at the physical end.
  bool Refill();

  /// The span in hand; its source is this reader.
  Cursor cursor_;
  /// The descriptor, or -1 for a source or after Close.
  int fd_ = -1;
  /// True once the descriptor or the source reported the end.
  bool at_end_ = false;
  /// For a part reader (see PartFrom), the offset in the file of the next
  /// read; -1 when reading at the descriptor's own position.
  int64_t part_offset_ = -1;
  /// The read buffer for descriptor input.
  std::vector<unsigned char> buffer_;
  /// The input other than a descriptor, if any.
  std::unique_ptr<ReaderSource> source_;
  std::string name_;
};

}  // namespace common
