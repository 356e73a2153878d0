// SPDX-License-Identifier: MIT
// Buffered, byte-exact reading of a file or of bytes in memory, one byte at
// a time, with one byte of look-ahead available through Peek.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    if (pos_ < end_) return *pos_++;
    return GetSlow();
  }

  /// The byte that Get would return next, without consuming it.
  int Peek() {
    if (pos_ < end_) return *pos_;
    return PeekSlow();
  }

  /// The bytes that are buffered and not yet read, refilling the buffer when
  /// it is empty; empty only at the physical end. For readers that scan a
  /// run of bytes at a time.
  std::string_view Available() {
    if (pos_ == end_) Refill();
    return std::string_view(reinterpret_cast<const char*>(pos_), static_cast<size_t>(end_ - pos_));
  }

  /// Consumes the first `n` bytes of Available().
  void Consume(size_t n) { pos_ += n; }

  /// Closes the file; a failing close throws RunError.
  void Close();

  /// The size of the input when it is fixed and known: memory, or a
  /// regular file (its size now); nullopt for a pipe or a device.
  std::optional<uint64_t> Size() const;

  /// A second reader over the same input, from `offset` bytes after its
  /// start, with a position of its own: for reading a file again that was
  /// opened once, without opening its name a second time. Nullopt when the
  /// input has no fixed size (see Size) or no descriptor is left for it.
  std::optional<Reader> PartFrom(uint64_t offset) const;

  /// The name of the file, as the program formed it.
  const std::string& name() const { return name_; }

 private:
  Reader() = default;
  int GetSlow();
  int PeekSlow();
  bool Refill();

  /// Next unread byte of the buffer.
  const unsigned char* pos_ = nullptr;
  /// One past the last valid byte of the buffer.
  const unsigned char* end_ = nullptr;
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
