// SPDX-License-Identifier: MIT
// The base protocol's framing: a header of "Name: value" lines ended by an
// empty line, Content-Length required, Content-Type accepted, then that
// many bytes of JSON. Bytes come in as they arrive and whole frames go out.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace grammatik {

/// One frame taken from the input.
struct Frame {
  /// False when the header was wrong (Content-Length missing or no
  /// number): the reader then skipped to the next header.
  bool ok = true;
  /// The content, when `ok`.
  std::string body;
};

/// Cuts the input into frames.
class FrameReader {
 public:
  /// Appends bytes as they arrived.
  void Feed(std::string_view bytes);
  /// The next whole frame, or nullopt while the bytes for it are not all
  /// there.
  std::optional<Frame> Next();
  /// True when bytes of an unfinished frame are left.
  bool Pending() const { return start_ < buffer_.size(); }

 private:
  /// Moves to the next "Content-Length" at or after `from`; while none has
  /// come, `skipping_` stays set and the search goes on as bytes come.
  void SkipToHeader(size_t from);
  /// Frees the buffer's room when it is large and every byte in it taken.
  void GiveBackRoom();

  std::string buffer_;
  /// Where the next frame begins in `buffer_`.
  size_t start_ = 0;
  /// A wrong header was met, and the next one not yet found.
  bool skipping_ = false;
};

/// The frame that carries `body`.
std::string FrameOf(std::string_view body);

}  // namespace grammatik
