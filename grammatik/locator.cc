// SPDX-License-Identifier: MIT
#include "grammatik/locator.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace grammatik {
namespace {
// A checkpoint ahead is taken only when it saves reading this much.
constexpr uint64_t kWorthSkipping = uint64_t{1} << 16;
}  // namespace

void LineLocator::AddCheckpoint() {
  // Also turns away places read a second time after a step back, which keeps the table in order of
  // offset.
  if (checkpoint_count_ > 0 && offset_ < checkpoints_[checkpoint_count_ - 1].offset + spacing_) return;
  if (checkpoint_count_ == checkpoints_.size()) {
    // Of 256 entries, those at 0, 2, up to 254 stay, and the spacing goes from 65536 to 131072.
    // Entry 255 is dropped, so the new one still stands at least two old spacings behind entry
    // 254.
    size_t kept = 0;
    for (size_t i = 0; i < checkpoint_count_; i += 2) checkpoints_[kept++] = checkpoints_[i];
    checkpoint_count_ = kept;
    spacing_ *= 2;
  }
  checkpoints_[checkpoint_count_++] = {offset_, line_, line_start_};
}

void LineLocator::GoBackTo(uint64_t offset) {
  // The default values are the start of the file, which serves when no checkpoint lies before
  // `offset`.
  Checkpoint from;
  for (size_t i = 0; i < checkpoint_count_ && checkpoints_[i].offset <= offset; ++i) from = checkpoints_[i];
  reader_ = file_.PartFrom(from.offset);
  offset_ = from.offset;
  line_ = from.line;
  line_start_ = from.line_start;
  // The kept bytes must end at offset_, so those of the old place cannot stay. If the line began
  // before the checkpoint, Excerpt sees that kept_from_ is too late and reads the file.
  kept_.clear();
  kept_from_ = offset_;
}

void LineLocator::SkipAheadTo(uint64_t offset) {
  // Searches in order leave no checkpoint ahead.
  if (checkpoint_count_ == 0 || checkpoints_[checkpoint_count_ - 1].offset < offset_ + kWorthSkipping) return;
  const Checkpoint* ahead = nullptr;
  for (size_t i = 0; i < checkpoint_count_ && checkpoints_[i].offset <= offset; ++i) ahead = &checkpoints_[i];
  // At offset 1000 a checkpoint at 65536 is passed by, being less than 65536 bytes ahead, while
  // one at 131072 is taken.
  if (ahead == nullptr || ahead->offset < offset_ + kWorthSkipping) return;
  // Moves forward despite the name: the last checkpoint at or before this offset is `ahead`
  // itself.
  GoBackTo(ahead->offset);
}

LineColumn LineLocator::Find(uint64_t offset) {
  if (!reader_ || offset < offset_) GoBackTo(offset);
  else SkipAheadTo(offset);
  while (reader_ && offset_ < offset) {
    const std::string_view bytes = reader_->Available();
    if (bytes.empty()) break;
    // Stops exactly at the target, so that the bytes behind it stay in the reader's span for
    // Excerpt. A line feed at the target is not passed over and still counts to the line it ends.
    const size_t take = static_cast<size_t>(std::min<uint64_t>(bytes.size(), offset - offset_));
    const char* p = bytes.data();
    const char* const end = p + take;
    bool new_line = false;
    while (const void* lf = std::memchr(p, '\n', static_cast<size_t>(end - p))) {
      p = static_cast<const char*>(lf) + 1;
      ++line_;
      line_start_ = offset_ + static_cast<uint64_t>(p - bytes.data());
      new_line = true;
    }
    // The end of the line so far, for the excerpt.
    if (new_line) kept_.clear();
    const std::string_view rest(p, static_cast<size_t>(end - p));
    // Cut before appending, so a huge span without a line feed adds at most 320 bytes. The next
    // line trims the sum: 300 kept and 100 new bytes lose the first 80.
    kept_.append(rest.substr(rest.size() > kKeptBytes ? rest.size() - kKeptBytes : 0));
    if (kept_.size() > kKeptBytes) kept_.erase(0, kept_.size() - kKeptBytes);
    reader_->Consume(take);
    offset_ += take;
    kept_from_ = offset_ - kept_.size();
    AddCheckpoint();
  }
  // Past the end, the search stopped at the file's size: in a file of 11 bytes whose last line
  // begins at 8, offset 99 becomes 11 and column 4.
  offset = std::min(offset, offset_);
  return {line_, offset - line_start_ + 1, line_start_};
}

LineExcerpt LineLocator::Excerpt(const LineColumn& place, uint64_t offset, uint32_t length) {
  LineExcerpt excerpt;
  Excerpt(place, offset, length, excerpt);
  return excerpt;
}

void LineLocator::Excerpt(const LineColumn& place, uint64_t offset, uint32_t length, LineExcerpt& excerpt) {
  excerpt.text.clear();
  excerpt.first_column = 1;
  excerpt.cut_front = false;
  excerpt.cut_back = false;
  uint64_t from = place.line_start;
  // A long line is shown from a little before the place, and so far
  // behind it as the room allows.
  if (offset - from + length > kShownBytes && offset - from > kShownBefore) {
    // For 4 bytes at offset 1000 of a line that begins at 0, the part starts at 880, column 881,
    // leaving 200 of the 320 bytes from the place on. A place at most 120 bytes into its line
    // keeps the line's start.
    from = offset - kShownBefore;
    excerpt.cut_front = true;
  }
  excerpt.first_column = from - place.line_start + 1;
  // The place was the last one found: the bytes in front of it were kept,
  // those behind it wait in the reader's span.
  if (reader_ && place.line_start == line_start_ && from >= kept_from_ && from <= offset_) {
    excerpt.text.assign(kept_, static_cast<size_t>(from - kept_from_));
    const std::string_view ahead = reader_->Available();
    const size_t room = kShownBytes - std::min(kShownBytes, excerpt.text.size());
    const size_t lf = ahead.substr(0, room).find('\n');
    // Without a line feed the span must hold more than `room` bytes, as the byte after the part
    // decides whether the line was cut.
    if (lf != std::string_view::npos || ahead.size() > room) {
      excerpt.text.append(ahead.substr(0, std::min(lf, room)));
      if (lf == std::string_view::npos) {
        const char next = ahead[room];
        excerpt.cut_back = next != '\n' && next != '\r';
      }
      if (!excerpt.text.empty() && excerpt.text.back() == '\r') excerpt.text.pop_back();
      return;
    }
    // The span ends before the line does: read it from the file.
    excerpt.text.clear();
  }
  ReadExcerpt(from, excerpt);
}

void LineLocator::ReadExcerpt(uint64_t from, LineExcerpt& excerpt) const {
  std::optional<common::Reader> reader = file_.PartFrom(from);
  if (!reader) return;
  while (excerpt.text.size() < kShownBytes) {
    const std::string_view bytes = reader->Available();
    if (bytes.empty()) break;
    const size_t room = kShownBytes - excerpt.text.size();
    const std::string_view part = bytes.substr(0, std::min(room, bytes.size()));
    const size_t lf = part.find('\n');
    // Without a line feed `lf` is npos, and the whole part is taken.
    excerpt.text.append(part.substr(0, lf));
    if (lf != std::string_view::npos) break;
    reader->Consume(part.size());
    // A line of exactly 320 bytes is full but not cut: the next byte is its line end, or there is
    // none.
    if (excerpt.text.size() == kShownBytes) {
      const std::string_view next = reader->Available();
      excerpt.cut_back = !next.empty() && next[0] != '\n' && next[0] != '\r';
    }
  }
  if (!excerpt.text.empty() && excerpt.text.back() == '\r') excerpt.text.pop_back();
}

}  // namespace grammatik
