// SPDX-License-Identifier: MIT
#include "grammatik/locator.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace grammatik {
namespace {
// How much of a long line is shown in front of the place.
constexpr uint64_t kShownBefore = 120;
}  // namespace

void LineLocator::AddCheckpoint() {
  if (checkpoint_count_ > 0 && offset_ < checkpoints_[checkpoint_count_ - 1].offset + spacing_) return;
  if (checkpoint_count_ == checkpoints_.size()) {
    size_t kept = 0;
    for (size_t i = 0; i < checkpoint_count_; i += 2) checkpoints_[kept++] = checkpoints_[i];
    checkpoint_count_ = kept;
    spacing_ *= 2;
  }
  checkpoints_[checkpoint_count_++] = {offset_, line_, line_start_};
}

void LineLocator::GoBackTo(uint64_t offset) {
  Checkpoint from;
  for (size_t i = 0; i < checkpoint_count_ && checkpoints_[i].offset <= offset; ++i) from = checkpoints_[i];
  reader_ = file_.PartFrom(from.offset);
  offset_ = from.offset;
  line_ = from.line;
  line_start_ = from.line_start;
}

LineColumn LineLocator::Find(uint64_t offset) {
  if (!reader_ || offset < offset_) GoBackTo(offset);
  while (reader_ && offset_ < offset) {
    const std::string_view bytes = reader_->Available();
    if (bytes.empty()) break;
    const size_t take = static_cast<size_t>(std::min<uint64_t>(bytes.size(), offset - offset_));
    const char* p = bytes.data();
    const char* const end = p + take;
    while (const void* lf = std::memchr(p, '\n', static_cast<size_t>(end - p))) {
      p = static_cast<const char*>(lf) + 1;
      ++line_;
      line_start_ = offset_ + static_cast<uint64_t>(p - bytes.data());
    }
    reader_->Consume(take);
    offset_ += take;
    AddCheckpoint();
  }
  offset = std::min(offset, offset_);
  return {line_, offset - line_start_ + 1, line_start_};
}

LineExcerpt LineLocator::Excerpt(const LineColumn& place, uint64_t offset, uint32_t length) const {
  LineExcerpt excerpt;
  uint64_t from = place.line_start;
  // A long line is shown from a little before the place, and so far
  // behind it as the room allows.
  if (offset - from + length > kShownBytes && offset - from > kShownBefore) {
    from = offset - kShownBefore;
    excerpt.cut_front = true;
  }
  excerpt.first_column = from - place.line_start + 1;
  std::optional<common::Reader> reader = file_.PartFrom(from);
  if (!reader) return excerpt;
  while (excerpt.text.size() < kShownBytes) {
    const std::string_view bytes = reader->Available();
    if (bytes.empty()) break;
    const size_t room = kShownBytes - excerpt.text.size();
    const std::string_view part = bytes.substr(0, std::min(room, bytes.size()));
    const size_t lf = part.find('\n');
    excerpt.text.append(part.substr(0, lf));
    if (lf != std::string_view::npos) break;
    reader->Consume(part.size());
    if (excerpt.text.size() == kShownBytes) {
      const std::string_view next = reader->Available();
      excerpt.cut_back = !next.empty() && next[0] != '\n' && next[0] != '\r';
    }
  }
  if (!excerpt.text.empty() && excerpt.text.back() == '\r') excerpt.text.pop_back();
  return excerpt;
}

}  // namespace grammatik
