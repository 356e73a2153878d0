// SPDX-License-Identifier: MIT
// The keyboard of the name list maker, and the screen operations that go
// with it: read one key without echo, read one line with echo, clear the
// screen.
#pragma once

#include <string>
#include <string_view>

#include "common/reader.h"
#include "common/writer.h"

namespace names {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  /// Clears the screen and puts the cursor at the top left, where there is
  /// a screen to clear.
  virtual void ClearScreen(common::Writer& screen) = 0;
  /// Writes `question` (code page 437) on `screen`: the question that the
  /// reads after it answer. A keyboard that can show it again after the
  /// program was stopped and continued keeps it until the next one.
  virtual void Ask(common::Writer& screen, std::string_view question) { screen.Write(question); }
  /// Reads one key without echo and gives its bytes (several for a key
  /// that a terminal sends as a sequence). The end of input throws
  /// common::RunError.
  virtual std::string ReadKey() = 0;
  /// Reads one line up to Enter and gives its first `keep` bytes, without
  /// the line end; the whole line and the line end are left shown on
  /// `screen`. The end of input throws common::RunError.
  virtual std::string ReadLine(common::Writer& screen, size_t keep) = 0;
  /// Ends the reading at the end of a run; a failing close throws
  /// common::RunError.
  virtual void Close() = 0;
};

/// Answers fed as a stream of bytes (a pipe, a file, or memory): a key is
/// the next byte; a line is the bytes up to the next LF or CR, a CR LF
/// counting as one end. Since nothing echoes, ReadLine writes the line and
/// CR LF to the screen itself.
class StreamKeyboard : public Keyboard {
 public:
  /// Reads the answers from `input`. With `clears_screen` ClearScreen
  /// writes ESC [H ESC [2J, otherwise nothing.
  explicit StreamKeyboard(common::Reader input, bool clears_screen = false);

  void ClearScreen(common::Writer& screen) override;
  std::string ReadKey() override;
  std::string ReadLine(common::Writer& screen, size_t keep) override;
  void Close() override { input_.Close(); }

 private:
  /// The next byte of the input; the end of input throws common::RunError.
  int NextByte();

  common::Reader input_;
  bool clears_screen_ = false;
  /// True after a line that ended in CR: an LF right behind it belongs to
  /// that end. It is dropped by the next read, so that nothing waits for it.
  bool drop_lf_ = false;
};

/// The escape sequence that clears a terminal's screen and homes the cursor.
inline constexpr const char* kClearScreenSequence = "\x1b[H\x1b[2J";

}  // namespace names
