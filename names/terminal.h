// SPDX-License-Identifier: MIT
// The keyboard when standard input is a terminal: a key is read without
// echo in non-canonical mode, a line with the terminal's own echo and
// editing. The terminal's settings are changed only while a read waits,
// and put back afterwards, on a failing read, on the signals that end a
// program (Ctrl-C among them) and when the program is stopped (Ctrl-Z); a
// read that waits sets its mode again when the program is continued, and
// shows its question again on a new line.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

#include "common/writer.h"
#include "names/keyboard.h"

namespace names {

class TerminalKeyboard : public Keyboard {
 public:
  /// Reads the terminal at descriptor `fd` (not owned). With `utf8` a key
  /// that the terminal sends as a multi-byte UTF-8 character counts as one
  /// key. With `clears_screen` ClearScreen writes ESC [H ESC [2J.
  TerminalKeyboard(int fd, bool utf8, bool clears_screen);
  /// Puts the terminal's settings and the job-control signal actions back.
  ~TerminalKeyboard() override;
  TerminalKeyboard(const TerminalKeyboard&) = delete;
  TerminalKeyboard& operator=(const TerminalKeyboard&) = delete;

  void ClearScreen(common::Writer& screen) override;
  /// Writes the question and keeps it, with `screen`, for NextByte.
  void Ask(common::Writer& screen, std::string_view question) override;
  std::string ReadKey() override;
  std::string ReadLine(common::Writer& screen, size_t keep) override;
  /// Nothing to close: the terminal belongs to the caller.
  void Close() override {}

 private:
  /// Puts `mode` in force, the settings found at the start changed.
  void Enter(const termios& mode);
  /// Puts the settings found at the start back.
  void Leave();
  /// The next byte typed; the end of input or a failing read restores the
  /// settings and throws common::RunError. When the program was stopped
  /// and continued while it waited, the question is shown again first.
  unsigned char NextByte();
  /// Waits until a byte can be read (or the terminal fails, which the read
  /// then tells); shows the question again each time the program was
  /// continued meanwhile.
  void WaitForInput();
  /// True when a byte arrives within a few milliseconds.
  bool MoreBytesSoon();

  int fd_;
  bool utf8_;
  bool clears_screen_;
  /// A byte read ahead that belongs to the next key, when `has_pending_`.
  unsigned char pending_ = 0;
  bool has_pending_ = false;
  /// The question the reads answer, and the screen it was written on (null
  /// before the first).
  std::string question_;
  common::Writer* question_screen_ = nullptr;
};


}  // namespace names
