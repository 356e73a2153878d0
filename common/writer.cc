// SPDX-License-Identifier: MIT
#include "common/writer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "common/decimal.h"
#include "common/run_error.h"

namespace common {
namespace {

// Code page 437, bytes 128 to 255, as Unicode code points.
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

void AppendUtf8(std::string& out, unsigned char c) {
  if (c < 128) {
    out.push_back(static_cast<char>(c));
    return;
  }
  unsigned cp = kCp437High[c - 128];
  if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

std::string Cp437ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) AppendUtf8(out, static_cast<unsigned char>(c));
  return out;
}

Writer::Writer() : buffer_(new char[kFlushAt]) {}

Writer Writer::ToFd(int fd, std::string name, bool owns_fd, bool cp437_display) {
  Writer w;
  w.fd_ = fd;
  w.owns_fd_ = owns_fd;
  w.cp437_display_ = cp437_display;
  w.name_ = std::move(name);
  return w;
}

Writer Writer::ToSink(std::unique_ptr<WriterSink> sink, std::string name) {
  Writer w;
  w.sink_ = std::move(sink);
  w.name_ = std::move(name);
  return w;
}

Writer::Writer(Writer&& other) noexcept { *this = std::move(other); }

Writer& Writer::operator=(Writer&& other) noexcept {
  if (this != &other) {
    if (owns_fd_ && fd_ >= 0) ::close(fd_);
    buffer_ = std::move(other.buffer_);
    length_ = std::exchange(other.length_, 0);
    fd_ = std::exchange(other.fd_, -1);
    owns_fd_ = std::exchange(other.owns_fd_, false);
    cp437_display_ = other.cp437_display_;
    line_flush_ = other.line_flush_;
    failed_ = other.failed_;
    sink_ = std::move(other.sink_);
    written_ = other.written_;
    name_ = std::move(other.name_);
  }
  return *this;
}

Writer::~Writer() {
  if (owns_fd_ && fd_ >= 0) ::close(fd_);
}

void Writer::WriteLong(std::string_view s) {
  Flush();
  if (s.size() >= kFlushAt) {
    WriteOut(s.data(), s.size(), cp437_display_);
    return;
  }
  std::memcpy(buffer_.get() + length_, s.data(), s.size());
  length_ += s.size();
}

void Writer::WriteVerbatim(std::string_view s) {
  if (!cp437_display_) return Write(s);
  Flush();
  WriteOut(s.data(), s.size(), false);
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
  WriteOut(buffer_.get(), pending, cp437_display_);
}

void Writer::WriteOut(const char* data, size_t size, bool convert) {
  if (failed_ || size == 0) return;
  std::string converted;
  if (convert) {
    converted = Cp437ToUtf8(std::string_view(data, size));
    data = converted.data();
    size = converted.size();
  }
  if (sink_) {
    const size_t taken = sink_->Write(data, size);
    written_ += taken;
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
  while (size > 0) {
    ssize_t n = ::write(fd_, data, size);
    if (n > 0) {
      written_ += static_cast<size_t>(n);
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

void Writer::Close() {
  Flush();
  if (owns_fd_ && fd_ >= 0) {
    int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 && errno != EINTR) {
      failed_ = true;
      ThrowRunError("Schliessen", name_, errno);
    }
  }
  fd_ = -1;
}

}  // namespace common
