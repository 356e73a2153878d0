// SPDX-License-Identifier: MIT
// Buffered, byte-exact sequential writing to a file descriptor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace common {

/// Output that goes elsewhere than to a descriptor: the hook through which
/// test support lets a writer write to memory.
class WriterSink {
 public:
  virtual ~WriterSink() = default;
  /// Takes the first bytes of `data` that there is room for and returns
  /// their number; fewer than `size` mean a full device.
  virtual size_t Write(const char* data, size_t size) = 0;
};

class Writer {
 public:
  /// A way of showing bytes, as a console shows them: the bytes that go out
  /// in place of `bytes`.
  using Display = std::string (*)(std::string_view bytes);

  /// Writes to the open descriptor `fd`. With `owns_fd` the writer closes
  /// it in Close. With `display`, what is written goes out as `display`
  /// shows it, except what WriteVerbatim writes; without, unchanged.
  static Writer ToFd(int fd, std::string name, bool owns_fd, Display display = nullptr);
  /// Writes to `sink`; what it does not take fails as a full disk does.
  static Writer ToSink(std::unique_ptr<WriterSink> sink, std::string name);
  /// Appends to `text`, which must outlive the writer: output kept in
  /// memory, such as a program's console or its file of a run made there.
  static Writer ToString(std::string& text, std::string name);
  /// Takes everything and keeps none of it: messages a caller does not show.
  static Writer ToNowhere(std::string name);

  Writer(Writer&& other) noexcept;
  Writer& operator=(Writer&& other) noexcept;
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  /// Closes an owned descriptor if Close was not called, without flushing:
  /// on the way out of a run-time error stop nothing more is written.
  ~Writer();

  void Put(char c) {
    if (length_ == kFlushAt) Flush();
    buffer_[length_++] = c;
  }
  void Write(std::string_view s) {
    if (s.size() <= kFlushAt - length_) {
      CopyBytes(buffer_.get() + length_, s.data(), s.size());
      length_ += s.size();
      return;
    }
    WriteLong(s);
  }
  /// Room for at least `n` bytes (at most kMaxReserve) at the end of the buffer, flushing first when needed.
  /// Fill some of it, then Commit the count filled; nothing else may be
  /// written in between.
  char* Reserve(size_t n) {
    if (n > kFlushAt - length_) Flush();
    return buffer_.get() + length_;
  }
  /// Takes `n` bytes of the room given by Reserve as written.
  void Commit(size_t n) { length_ += n; }
  /// The most that Reserve can give.
  static constexpr size_t kMaxReserve = 1 << 16;

  /// Writes "\r\n"; a writer set to SetLineFlush hands the line over at once.
  void EndLine() {
    Write("\r\n");
    if (line_flush_) Flush();
  }
  /// Writes `s` as it is, also on a writer with a display: for text that
  /// came in the terminal's own encoding (a name from the command line).
  /// Flushes what was written before.
  void WriteVerbatim(std::string_view s);
  /// Writes `n` in decimal, a "-" in front when negative.
  void WriteNumber(long long n);

  /// Hands every buffered byte to the descriptor or the sink. A failing or
  /// incomplete write throws RunError; after a failure the writer drops
  /// what it buffers.
  void Flush();

  /// With `on`, every EndLine hands the line over at once (for a terminal).
  void SetLineFlush(bool on) { line_flush_ = on; }
  /// Flushes, then closes an owned descriptor; failures throw RunError.
  void Close();

  const std::string& name() const { return name_; }

 private:
  static constexpr size_t kFlushAt = kMaxReserve;
  Writer();
  /// Copies `n` bytes. Most writes are a word or two long; those take a
  /// few loads and stores in place of a call.
  static void CopyBytes(char* to, const char* from, size_t n) {
    if (n > 16) {
      std::memcpy(to, from, n);
    } else if (n >= 8) {
      CopyOverlapping<uint64_t>(to, from, n);
    } else if (n >= 4) {
      CopyOverlapping<uint32_t>(to, from, n);
    } else if (n > 0) {
      to[0] = from[0];
      to[n / 2] = from[n / 2];
      to[n - 1] = from[n - 1];
    }
  }
  /// Copies `n` bytes, sizeof(Word) to twice as many, as two words that
  /// overlap in the middle.
  template <typename Word>
  static void CopyOverlapping(char* to, const char* from, size_t n) {
    Word head, tail;
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, from + n - sizeof tail, sizeof tail);
    std::memcpy(to, &head, sizeof head);
    std::memcpy(to + n - sizeof tail, &tail, sizeof tail);
  }
  void WriteLong(std::string_view s);
  void WriteOut(const char* data, size_t size, Display display);

  /// kFlushAt bytes; the first `length_` are waiting to be written.
  std::unique_ptr<char[]> buffer_;
  size_t length_ = 0;
  /// Descriptor, or -1 for a sink or after Close.
  int fd_ = -1;
  bool owns_fd_ = false;
  /// See ToFd; null when bytes go out unchanged.
  Display display_ = nullptr;
  /// See SetLineFlush.
  bool line_flush_ = false;
  /// Set after a failure: nothing more is written.
  bool failed_ = false;
  /// The output other than a descriptor, if any.
  std::unique_ptr<WriterSink> sink_;
  /// Bytes that reached the descriptor or the sink.
  std::string name_;
};

}  // namespace common
