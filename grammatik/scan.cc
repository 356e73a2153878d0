// SPDX-License-Identifier: MIT
#include "grammatik/scan.h"

#include <algorithm>
#include <array>

#include "common/charset.h"
#include "common/console.h"
#include "common/run_error.h"
#include "common/utf8.h"

namespace grammatik {
namespace {

// The bytes that end a run of the fast path: the braces, and the bytes
// from 192 up (lead bytes, and Windows-1252's letters).
constexpr std::array<bool, 256> kStops = [] {
  std::array<bool, 256> stops{};
  stops['{'] = stops['}'] = true;
  for (int b = 0xC0; b < 256; ++b) stops[static_cast<size_t>(b)] = true;
  return stops;
}();

bool AsciiLetter(unsigned char b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }

// The code points of the bytes 128 to 255 of code page 437, sorted.
std::array<uint32_t, 128> Cp437HighHalf() {
  std::array<uint32_t, 128> points{};
  for (int b = 128; b < 256; ++b) {
    const std::string utf8 = common::Cp437ToUtf8(std::string(1, static_cast<char>(b)));
    uint32_t point = static_cast<unsigned char>(utf8[0]) & (utf8.size() == 2 ? 0x1Fu : 0x0Fu);
    for (size_t i = 1; i < utf8.size(); ++i) point = (point << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3Fu);
    points[static_cast<size_t>(b - 128)] = point;
  }
  std::sort(points.begin(), points.end());
  return points;
}

bool InCp437(uint32_t point) {
  static const std::array<uint32_t, 128> kHigh = Cp437HighHalf();
  return point < 128 || std::binary_search(kHigh.begin(), kHigh.end(), point);
}

}  // namespace

void SourceScanner::EndSequence() {
  wanted_ = 0;
  if (!InCp437(code_point_)) scan_.cp437_representable = false;
  if (sequence_in_comment_) {
    ++scan_.comment_sequences;
    if (!scan_.utf8_in_comment) scan_.utf8_in_comment = sequence_start_;
    return;
  }
  // A word of code page 437 such as STRA\xE1\x84\x81 may happen to form a
  // sequence; umsetzen reads it as the word it is.
  if (all_token_chars_) return;
  if (sequence_start_ == 0 && code_point_ == 0xFEFF) {
    scan_.bom = true;
    return;
  }
  ++scan_.utf8_sequences;
  if (!scan_.utf8_outside) {
    scan_.utf8_outside = sequence_start_;
    scan_.utf8_length = static_cast<uint32_t>(offset_ + 1 - sequence_start_);
  }
}

void SourceScanner::Byte(unsigned char b) {
  // UTF-8.
  bool taken = false;
  if (wanted_ > 0) {
    if (b >= next_min_ && b <= next_max_) {
      code_point_ = (code_point_ << 6) | (b & 0x3Fu);
      all_token_chars_ = all_token_chars_ && common::IsTokenChar(b);
      next_min_ = 0x80;
      next_max_ = 0xBF;
      taken = true;
      if (--wanted_ == 0) EndSequence();
    } else {
      // The lead byte began no valid sequence; this byte is looked at anew.
      ++scan_.invalid_bytes;
      wanted_ = 0;
    }
  }
  if (!taken && b >= 0x80) {
    const common::Utf8Lead lead = common::Utf8LeadOf(b);
    if (lead.length == 0) {
      ++scan_.invalid_bytes;
    } else {
      sequence_start_ = offset_;
      wanted_ = lead.length - 1;
      next_min_ = lead.second_min;
      next_max_ = lead.second_max;
      code_point_ = b & (lead.length == 2 ? 0x1Fu : lead.length == 3 ? 0x0Fu : 0x07u);
      all_token_chars_ = common::IsTokenChar(b);
      sequence_in_comment_ = in_comment_;
    }
  }

  // Windows-1252 between two ASCII letters, outside comments.
  if (latin1_candidate_) {
    if (AsciiLetter(b) && !scan_.latin1) scan_.latin1 = latin1_candidate_;
    latin1_candidate_.reset();
  }
  if (!in_comment_ && b >= 192 && !common::IsTokenChar(b) && AsciiLetter(last_)) latin1_candidate_ = offset_;

  // Comments, as the token reader reads them.
  if (in_comment_) {
    if (b == '{' && !inner_) inner_ = offset_;
    if (b == '}') {
      in_comment_ = false;
      if (inner_) waiting_ = NestedComment{*inner_, offset_, 0};
      inner_.reset();
    }
  } else if (b == '{') {
    in_comment_ = true;
    waiting_.reset();
  } else if (b == '}' && waiting_) {
    waiting_->stray = offset_;
    if (scan_.nested.size() < kMostNested) scan_.nested.push_back(*waiting_);
    waiting_.reset();
  }
  last_ = b;
}

void SourceScanner::Add(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* const end = p + bytes.size();
  while (p < end) {
    // A run of ASCII bytes other than braces changes nothing but the last
    // byte, while no sequence or candidate waits.
    if (wanted_ == 0 && !latin1_candidate_) {
      // A byte from 128 to 191 begins no sequence there, and is not one
      // that Windows-1252 writes between letters; code page 437 writes its
      // umlauts so.
      const unsigned char* q = p;
      uint64_t invalid = 0;
      for (; q < end && !kStops[*q]; ++q) invalid += *q >> 7;
      scan_.invalid_bytes += invalid;
      if (q != p) {
        last_ = q[-1];
        offset_ += static_cast<uint64_t>(q - p);
        p = q;
        continue;
      }
    }
    Byte(*p++);
    ++offset_;
  }
}

SourceScan SourceScanner::Finish() {
  // A sequence cut off by the end of the file is invalid.
  if (wanted_ > 0) ++scan_.invalid_bytes;
  wanted_ = 0;
  return scan_;
}

std::string_view ScanningSource::Read() {
  // The span handed out last counts as read.
  file_.Consume(handed_);
  const std::string_view bytes = file_.Available();
  handed_ = bytes.size();
  if (scanner_ != nullptr) scanner_->Add(bytes);
  return bytes;
}

uint64_t ScanningSource::Size() const { return file_.Size().value_or(0); }

std::unique_ptr<common::ReaderSource> ScanningSource::From(uint64_t offset) const {
  std::optional<common::Reader> part = file_.PartFrom(offset);
  if (!part) common::ThrowRunError("Lesen", file_.name(), 0);
  return std::make_unique<ScanningSource>(std::move(*part), nullptr);
}

}  // namespace grammatik
