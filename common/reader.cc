// SPDX-License-Identifier: MIT
#include "common/reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>

#include "common/run_error.h"

namespace common {
namespace {
// Fills a cursor span by span, either from a descriptor through a buffer of this size or from a
// ReaderSource. Reading stays within the span in hand until it is used up; NextSpan then leads to
// Refill, which fetches the next one and remembers the end. PartFrom makes further readers over
// the same input, each with its own position.
constexpr size_t kBufferSize = 1 << 16;

// Bytes in memory, from an offset on, as one span.
class BytesSource : public ReaderSource {
 public:
  // An offset past the end is cut to the size, since substr in Read would throw on it.
  BytesSource(std::string_view bytes, uint64_t from) : bytes_(bytes), at_(std::min<uint64_t>(from, bytes.size())) {}
  std::string_view Read() override {
    const std::string_view rest = bytes_.substr(at_);
    at_ = bytes_.size();
    return rest;
  }
  uint64_t Size() const override { return bytes_.size(); }
  std::unique_ptr<ReaderSource> From(uint64_t offset) const override {
    return std::make_unique<BytesSource>(bytes_, offset);
  }

 private:
  /// The whole input.
  std::string_view bytes_;
  /// The offset of the next byte to hand over.
  size_t at_;
};
}  // namespace

Reader Reader::FromSource(std::unique_ptr<ReaderSource> source, std::string name) {
  Reader r;
  r.source_ = std::move(source);
  r.name_ = std::move(name);
  return r;
}

Reader Reader::FromBytes(std::string_view bytes, std::string name) {
  return FromSource(std::make_unique<BytesSource>(bytes, 0), std::move(name));
}

Reader Reader::FromFd(int fd, std::string name) {
  Reader r;
  r.fd_ = fd;
  r.buffer_.resize(kBufferSize);
  // Three equal pointers make an empty span, so the first Get goes to Refill.
  r.cursor_.span = r.cursor_.next = r.cursor_.end = r.buffer_.data();
  r.name_ = std::move(name);
  return r;
}

// The member initializers run first, so fd_ is -1 and the assignment finds no descriptor to close.
Reader::Reader(Reader&& other) noexcept { *this = std::move(other); }

Reader& Reader::operator=(Reader&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    // Moving a vector keeps its storage, so the buffer pointers stay valid.
    cursor_ = std::exchange(other.cursor_, Cursor{});
    // The cursor taken over still names the other reader as its source, and NextSpan would refill
    // that one.
    cursor_.source = this;
    other.cursor_.source = &other;
    fd_ = std::exchange(other.fd_, -1);
    at_end_ = other.at_end_;
    part_offset_ = other.part_offset_;
    buffer_ = std::move(other.buffer_);
    source_ = std::move(other.source_);
    name_ = std::move(other.name_);
  }
  return *this;
}

Reader::~Reader() {
  if (fd_ >= 0) ::close(fd_);
}

bool NextSpan(Cursor& c) { return c.source->Refill(); }

bool Reader::Refill() {
  Cursor& c = cursor_;
  // Counts the whole span left behind: after a first span of 65536 bytes the offset is 65536. At
  // the end the span is empty, so further calls add 0.
  c.span_offset += static_cast<uint64_t>(c.end - c.span);
  c.span = c.next = c.end;
  if (at_end_) return false;
  if (source_) {
    const std::string_view bytes = source_->Read();
    if (bytes.empty()) {
      at_end_ = true;
      return false;
    }
    c.span = c.next = reinterpret_cast<const unsigned char*>(bytes.data());
    c.end = c.span + bytes.size();
    return true;
  }
  if (fd_ < 0) return false;
  for (;;) {
    // A part shares the file position with the descriptor it was duplicated from, so it reads by
    // pread at its own offset and leaves that position alone.
    ssize_t n = part_offset_ < 0 ? ::read(fd_, buffer_.data(), buffer_.size())
                                 : ::pread(fd_, buffer_.data(), buffer_.size(), part_offset_);
    if (n > 0) {
      c.span = c.next = buffer_.data();
      c.end = c.span + n;
      if (part_offset_ >= 0) part_offset_ += n;
      return true;
    }
    if (n == 0) {
      at_end_ = true;
      return false;
    }
    if (errno != EINTR) ThrowRunError("Lesen", name_, errno);
  }
}

int Reader::GetSlow() {
  if (!NextSpan(cursor_)) return kEndOfInput;
  return *cursor_.next++;
}

std::optional<uint64_t> Reader::Size() const {
  if (source_) return source_->Size();
  if (fd_ < 0) return std::nullopt;
  struct stat st;
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

std::optional<Reader> Reader::PartFrom(uint64_t offset) const {
  const std::optional<uint64_t> size = Size();
  if (!size) return std::nullopt;
  if (source_) {
    const uint64_t from = std::min(offset, *size);
    Reader part = FromSource(source_->From(from), name_);
    part.cursor_.span_offset = from;
    return part;
  }
  // The offset goes into a signed field in which a negative value means reading at the
  // descriptor's position.
  if (offset > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
  // With a descriptor of its own, the part and this reader can be closed in either order.
  const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  Reader part = FromFd(fd, name_);
  part.part_offset_ = static_cast<int64_t>(offset);
  part.cursor_.span_offset = offset;
  return part;
}

void Reader::Close() {
  if (fd_ < 0) return;
  // fd_ is cleared before the close, so that the destructor does not close the number again when
  // this throws.
  int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0 && errno != EINTR) ThrowRunError("Schliessen", name_, errno);
}

}  // namespace common
