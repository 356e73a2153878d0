// SPDX-License-Identifier: MIT
#include "names/keyboard.h"

#include <utility>

#include "common/run_error.h"

namespace names {

StreamKeyboard::StreamKeyboard(common::Reader input, bool clears_screen)
    : input_(std::move(input)), clears_screen_(clears_screen) {}

void StreamKeyboard::ClearScreen(common::Writer& screen) {
  if (clears_screen_) screen.Write(kClearScreenSequence);
}

int StreamKeyboard::NextByte() {
  int c = input_.Get();
  // The flag is cleared before the second read, so one LF at most is dropped: after "a\r\n\nb" the
  // second LF still ends an empty line.
  if (drop_lf_) {
    drop_lf_ = false;
    if (c == '\n') c = input_.Get();
  }
  // Tested after the dropped LF, so that input ending in CR LF throws here too instead of passing
  // the end marker on as a byte.
  if (c == common::kEndOfInput) common::ThrowRunError("Lesen", input_.name() + " (Eingabe zu Ende)", 0);
  return c;
}

std::string StreamKeyboard::ReadKey() { return std::string(1, static_cast<char>(NextByte())); }

std::string StreamKeyboard::ReadLine(common::Writer& screen, size_t keep) {
  std::string line;
  for (;;) {
    int c = NextByte();
    if (c == '\n') break;
    if (c == '\r') {
      drop_lf_ = true;
      break;
    }
    // Shown as a terminal echoes it, kept only as far as it is used.
    screen.Put(static_cast<char>(c));
    // Bytes past `keep` are still consumed, or they would answer the next question.
    if (line.size() < keep) line.push_back(static_cast<char>(c));
  }
  screen.EndLine();
  return line;
}

}  // namespace names
