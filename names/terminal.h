// SPDX-License-Identifier: MIT
// The keyboard when standard input is a terminal: a key is read without
// echo in non-canonical mode, a line with the terminal's own echo and
// editing. The terminal's settings are changed only while a read waits,
// and put back afterwards, on a failing read, on the signals that end a
// program (Ctrl-C among them) and when the program is stopped (Ctrl-Z); a
// read that waits sets its mode again when the program is continued.
#pragma once

#include <termios.h>

#include <string>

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
  /// settings and throws common::RunError.
  unsigned char NextByte();
  /// True when a byte arrives within a few milliseconds.
  bool MoreBytesSoon();

  int fd_;
  bool utf8_;
  bool clears_screen_;
  /// A byte read ahead that belongs to the next key, when `has_pending_`.
  unsigned char pending_ = 0;
  bool has_pending_ = false;
};


}  // namespace names
