// SPDX-License-Identifier: MIT
#include "common/writer.h"

#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <utility>

#include "common/decimal.h"
#include "common/run_error.h"

namespace common {
namespace {

/// Output appended to a string.
class AppendSink : public WriterSink {
 public:
  explicit AppendSink(std::string& text) : text_(text) {}
  size_t Write(const char* data, size_t size) override {
    text_.append(data, size);
    return size;
  }

 private:
  std::string& text_;
};

// Reports the full size as taken, because a smaller count would make WriteOut fail as on a full
// device.
class DropSink : public WriterSink {
 public:
  size_t Write(const char*, size_t size) override { return size; }
};

}  // namespace

Writer::Writer() : buffer_(new char[kFlushAt]) {}

Writer Writer::ToFd(int fd, std::string name, bool owns_fd, Display display) {
  Writer w;
  w.fd_ = fd;
  w.owns_fd_ = owns_fd;
  w.display_ = display;
  w.name_ = std::move(name);
  return w;
}

Writer Writer::ToSink(std::unique_ptr<WriterSink> sink, std::string name) {
  Writer w;
  w.sink_ = std::move(sink);
  w.name_ = std::move(name);
  return w;
}

Writer Writer::ToString(std::string& text, std::string name) {
  return ToSink(std::make_unique<AppendSink>(text), std::move(name));
}

Writer Writer::ToNowhere(std::string name) { return ToSink(std::make_unique<DropSink>(), std::move(name)); }

// The member defaults, fd_ -1 and not owned, are in place first, so the assignment finds no
// descriptor to close.
Writer::Writer(Writer&& other) noexcept { *this = std::move(other); }

// Closes the descriptor owned so far, but drops bytes still buffered here. The source gives up its
// buffer and must not be written to until it is assigned again.
Writer& Writer::operator=(Writer&& other) noexcept {
  if (this != &other) {
    if (owns_fd_ && fd_ >= 0) ::close(fd_);
    buffer_ = std::move(other.buffer_);
    length_ = std::exchange(other.length_, 0);
    fd_ = std::exchange(other.fd_, -1);
    owns_fd_ = std::exchange(other.owns_fd_, false);
    display_ = other.display_;
    line_flush_ = other.line_flush_;
    failed_ = other.failed_;
    sink_ = std::move(other.sink_);
    name_ = std::move(other.name_);
  }
  return *this;
}

Writer::~Writer() {
  if (owns_fd_ && fd_ >= 0) ::close(fd_);
}

// Reached from Write when `s` exceeds the free room. With 65000 bytes buffered, 536 are free: 1000
// more flush the 65000 and then start the emptied buffer. A piece of kFlushAt or more skips the
// copy.
void Writer::WriteLong(std::string_view s) {
  Flush();
  if (s.size() >= kFlushAt) {
    WriteOut(s.data(), s.size(), display_);
    return;
  }
  std::memcpy(buffer_.get() + length_, s.data(), s.size());
  length_ += s.size();
}

void Writer::WriteVerbatim(std::string_view s) {
  if (display_ == nullptr) return Write(s);
  // Earlier text must go out first, both to keep the order and because it still passes through the
  // display.
  Flush();
  WriteOut(s.data(), s.size(), nullptr);
}

void Writer::WriteNumber(long long n) {
  char* to = Reserve(kMaxDecimalLength);
  Commit(static_cast<size_t>(PutDecimal(to, n) - to));
}

void Writer::Flush() {
  if (length_ == 0) return;
  // The buffer counts as handed over even when the write fails, so that a
  // failed writer never writes the same bytes twice.
  const size_t pending = std::exchange(length_, 0);
  WriteOut(buffer_.get(), pending, display_);
}

void Writer::WriteOut(const char* data, size_t size, Display display) {
  if (failed_ || size == 0) return;
  // Lives until the function ends, since `data` points into it once a display is used.
  std::string shown;
  if (display != nullptr) {
    shown = display(std::string_view(data, size));
    data = shown.data();
    size = shown.size();
  }
  if (sink_) {
    const size_t taken = sink_->Write(data, size);
    if (taken < size) {
      failed_ = true;
      ThrowRunError("Schreiben", name_, ENOSPC);
    }
    return;
  }
  if (fd_ < 0) {
    failed_ = true;
    ThrowRunError("Schreiben", name_, EBADF);
  }
  // A write may take only part: if 4 of 10 bytes go out, the next round starts 4 further on with 6
  // left.
  while (size > 0) {
    ssize_t n = ::write(fd_, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    failed_ = true;
    // A write that accepts no byte without naming an error is a full device.
    ThrowRunError("Schreiben", name_, n < 0 ? errno : ENOSPC);
  }
}

// If Flush throws, the descriptor is still owned and the destructor closes it.
void Writer::Close() {
  Flush();
  if (owns_fd_ && fd_ >= 0) {
    // Cleared before closing, so that the destructor cannot close the same number again after a
    // failure.
    int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 && errno != EINTR) {
      failed_ = true;
      ThrowRunError("Schliessen", name_, errno);
    }
  }
  fd_ = -1;
}

}  // namespace common
