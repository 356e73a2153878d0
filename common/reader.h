// SPDX-License-Identifier: MIT
// Buffered, byte-exact reading of a file or of bytes in memory: span by
// span through the reader's cursor (common/cursor.h), or one byte at a time
// with one byte of look-ahead available through Peek.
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

/// Returned by Get and Peek at the physical end of the input.
inline constexpr int kEndOfInput = -1;

class Reader {
 public:
  /// Reads the bytes of `data`, which `keep_alive` (may be null) owns and
  /// which must outlive the reader when `keep_alive` is null.
  static Reader FromMemory(std::string_view data, std::shared_ptr<const std::string> keep_alive,
                           std::string name);
  /// Reads the open file descriptor `fd`, which the reader then owns.
  static Reader FromFd(int fd, std::string name);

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

  /// The byte that Get would return next, without consuming it.
  int Peek() {
    if (cursor_.next < cursor_.end) return *cursor_.next;
    return PeekSlow();
  }

  /// The span of buffered bytes in hand and the position in it, which Get,
  /// Peek, Available and Consume move too. Valid as long as the reader.
  Cursor& cursor() { return cursor_; }

  /// The bytes that are buffered and not yet read, taking the next span
  /// when the one in hand is read; empty only at the physical end.
  std::string_view Available() {
    if (cursor_.next == cursor_.end) NextSpan(cursor_);
    return Rest(cursor_);
  }

  /// Consumes the first `n` bytes of Available().
  void Consume(size_t n) { cursor_.next += n; }

  /// Closes the file; a failing close throws RunError.
  void Close();

  /// The size of the input when it is fixed and known: memory, or a
  /// regular file (its size now); nullopt for a pipe or a device.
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
  int PeekSlow();
  /// Puts the next span into the cursor; false at the physical end.
  bool Refill();

  /// The span in hand; its source is this reader.
  Cursor cursor_;
  /// The descriptor, or -1 for memory input or after Close.
  int fd_ = -1;
  /// True once the descriptor reported the end of the file.
  bool at_end_ = false;
  /// For a part reader (see PartFrom), the offset in the file of the next
  /// read; -1 when reading at the descriptor's own position.
  int64_t part_offset_ = -1;
  /// For memory input, all of its bytes.
  std::string_view memory_;
  /// The read buffer for descriptor input.
  std::vector<unsigned char> buffer_;
  /// Owner of memory input, if any.
  std::shared_ptr<const std::string> keep_alive_;
  std::string name_;
};

}  // namespace common
