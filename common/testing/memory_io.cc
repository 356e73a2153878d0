// SPDX-License-Identifier: MIT
#include "common/testing/memory_io.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace common {
namespace {

// The bytes of a string, span by span.
class MemorySource : public ReaderSource {
 public:
  // Serves a string to a Reader and collects a Writer's bytes in another, with chosen span sizes
  // and a capacity limit. MemoryReader and MemoryWriter wrap the source and the sink;
  // SpanSizesFrom derives sizes from a seed.
  MemorySource(std::shared_ptr<const std::string> data, size_t at, SpanSizes spans)
      : data_(std::move(data)), at_(at), spans_(std::move(spans)) {}

  std::string_view Read() override {
    // at_ never passes the size, so this cannot wrap; at the end the span is empty.
    size_t n = data_->size() - at_;
    // Six bytes with sizes {3, 0} come as spans of 3, 1 and 2: zero is raised to 1, since an empty
    // span before the end would look like the end.
    if (!spans_.empty()) n = std::min(n, std::max<size_t>(1, spans_[turn_++ % spans_.size()]));
    const std::string_view span = std::string_view(*data_).substr(at_, n);
    at_ += n;
    return span;
  }

  uint64_t Size() const override { return data_->size(); }

  std::unique_ptr<ReaderSource> From(uint64_t offset) const override {
    // Compared in 64 bits before narrowing; an offset past the end gives an empty source.
    const size_t from = static_cast<size_t>(std::min<uint64_t>(offset, data_->size()));
    return std::make_unique<MemorySource>(data_, from, spans_);
  }

 private:
  std::shared_ptr<const std::string> data_;
  /// The offset of the next span.
  size_t at_;
  SpanSizes spans_;
  /// The number of spans handed over.
  size_t turn_ = 0;
};

// Appends to a string, up to a capacity.
class MemorySink : public WriterSink {
 public:
  MemorySink(std::shared_ptr<std::string> out, size_t capacity) : out_(std::move(out)), capacity_(capacity) {}

  size_t Write(const char* data, size_t size) override {
    // The inner min keeps room at 0 when the string is already longer than the capacity. With
    // capacity 10 and 8 bytes held, a write of 5 takes 2.
    const size_t room = capacity_ - std::min(capacity_, out_->size());
    const size_t taken = std::min(size, room);
    out_->append(data, taken);
    return taken;
  }

 private:
  std::shared_ptr<std::string> out_;
  size_t capacity_;
};

}  // namespace

Reader MemoryReader(std::shared_ptr<const std::string> data, std::string name, SpanSizes spans) {
  return Reader::FromSource(std::make_unique<MemorySource>(std::move(data), 0, std::move(spans)),
                            std::move(name));
}

Reader MemoryReader(std::string text, std::string name, SpanSizes spans) {
  return MemoryReader(std::make_shared<const std::string>(std::move(text)), std::move(name),
                      std::move(spans));
}

Writer MemoryWriter(std::shared_ptr<std::string> out, std::string name, size_t capacity) {
  return Writer::ToSink(std::make_unique<MemorySink>(std::move(out), capacity), std::move(name));
}

SpanSizes SpanSizesFrom(std::string_view seed) {
  // FNV-1a over the seed, then a linear congruential sequence.
  uint64_t h = 14695981039346656037u;
  // The cast keeps bytes above 127 from being sign-extended where char is signed.
  for (const char c : seed) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211u;
  SpanSizes spans;
  for (int i = 0; i < 8; ++i) {
    h = h * 6364136223846793005u + 1442695040888963407u;
    const uint64_t pick = h >> 33;
    // A top nibble of zero, one value in sixteen, allows up to 4096 bytes; the others give 1 to
    // 32.
    spans.push_back(static_cast<size_t>((h >> 60) == 0 ? 1 + pick % 4096 : 1 + pick % 32));
  }
  return spans;
}

}  // namespace common
