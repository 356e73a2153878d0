// SPDX-License-Identifier: MIT
#include "grammatik/lsp_framing.h"

#include <cctype>
#include <cstdint>

namespace grammatik {
namespace {

constexpr std::string_view kLengthHeader = "content-length";
/// A frame longer than this is taken for a wrong header.
constexpr uint64_t kMostContent = uint64_t{1} << 31;
/// The room the buffer keeps between frames; more is given back once every
/// frame in it is taken.
constexpr size_t kKeptRoom = size_t{1} << 17;

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The value of a Content-Length header: decimal digits alone.
std::optional<uint64_t> LengthOf(std::string_view value) {
  if (value.empty() || value.size() > 12) return std::nullopt;
  uint64_t n = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<uint64_t>(c - '0');
  }
  if (n > kMostContent) return std::nullopt;
  return n;
}

}  // namespace

void FrameReader::Feed(std::string_view bytes) {
  // What was taken is dropped once it is the greater part.
  if (start_ > 0 && start_ >= buffer_.size() / 2) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  buffer_.append(bytes);
}

void FrameReader::SkipToHeader(size_t from) {
  skipping_ = true;
  const std::string_view all(buffer_);
  for (size_t at = from; at < all.size(); ++at) {
    const std::string_view rest = all.substr(at, kLengthHeader.size());
    if (!SameLetters(rest, kLengthHeader.substr(0, rest.size()))) continue;
    // A whole header name, or its start at the end of what has come:
    // either way the skip stops here.
    start_ = at;
    if (rest.size() == kLengthHeader.size()) skipping_ = false;
    return;
  }
  start_ = all.size();
}

// A header inside the content means its length was too great: the content
// ends there, and the next frame is read from that header. JSON holds no
// raw line end followed by a header name, neither outside a string nor
// inside one, so no well-formed content is cut. The name may begin inside
// the content and run on past its end (a length that ends inside the next
// header): `after` is what has come beyond the content. The cut, or npos
// for none; kWaitForMore when the content ends inside what may yet become
// a header name.
constexpr size_t kWaitForMore = std::string_view::npos - 1;

static size_t HeaderInside(std::string_view body, std::string_view after) {
  for (size_t k = body.find('\n'); k != std::string_view::npos; k = body.find('\n', k + 1)) {
    const size_t name = k + 1;
    if (name >= body.size()) break;
    std::string rest(body.substr(name, kLengthHeader.size()));
    if (rest.size() < kLengthHeader.size()) rest.append(after.substr(0, kLengthHeader.size() - rest.size()));
    if (!SameLetters(rest, kLengthHeader.substr(0, rest.size()))) continue;
    return rest.size() == kLengthHeader.size() ? name : kWaitForMore;
  }
  return std::string_view::npos;
}

// A header name is a token: letters, digits and !#$%&'*+-.^_`|~.
static bool IsToken(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum && std::string_view("!#$%&'*+-.^_`|~").find(c) == std::string_view::npos) return false;
  }
  return true;
}

std::optional<Frame> FrameReader::Next() {
  if (skipping_) {
    SkipToHeader(start_);
    if (skipping_) return std::nullopt;
  }
  // Blank lines between frames are passed over.
  while (start_ < buffer_.size() && (buffer_[start_] == '\r' || buffer_[start_] == '\n')) ++start_;
  if (start_ >= buffer_.size()) return std::nullopt;
  const std::string_view all(buffer_);
  std::optional<uint64_t> length;
  bool bad = false;
  size_t at = start_;
  for (;;) {
    const size_t eol = all.find('\n', at);
    if (eol == std::string_view::npos) {
      // A header that goes on without a line end for long is no header.
      if (buffer_.size() - at > 4096) {
        SkipToHeader(start_ + 1);
        return Frame{false, {}};
      }
      return std::nullopt;
    }
    std::string_view line = all.substr(at, eol - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at = eol + 1;
    if (line.empty()) break;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      bad = true;
      continue;
    }
    const std::string_view name = Trim(line.substr(0, colon));
    if (SameLetters(name, kLengthHeader)) {
      length = LengthOf(Trim(line.substr(colon + 1)));
      if (!length) bad = true;
    } else if (!IsToken(name)) {
      bad = true;
    }
    // Content-Type and any other header are accepted as they are.
  }
  if (bad || !length) {
    SkipToHeader(start_ + 1);
    return Frame{false, {}};
  }
  const std::string_view body = all.substr(at, *length);
  const size_t cut = HeaderInside(body, all.substr(at + body.size()));
  if (cut == kWaitForMore) return std::nullopt;
  if (cut != std::string_view::npos) {
    Frame frame{true, std::string(body.substr(0, cut))};
    start_ = at + cut;
    return frame;
  }
  if (body.size() < *length) return std::nullopt;
  Frame frame{true, std::string(body)};
  start_ = at + *length;
  GiveBackRoom();
  return frame;
}

void FrameReader::GiveBackRoom() {
  // Once every frame is taken, a buffer grown for a large one (the whole
  // document of a didOpen) is given back rather than held for good.
  if (start_ == buffer_.size() && buffer_.capacity() > kKeptRoom) {
    std::string().swap(buffer_);
    start_ = 0;
  }
}

std::string FrameOf(std::string_view body) {
  std::string frame = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  frame.append(body);
  return frame;
}

}  // namespace grammatik
