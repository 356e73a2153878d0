// SPDX-License-Identifier: MIT
#include "names/testing/string_keyboard.h"

#include <utility>

#include "common/testing/memory_io.h"

namespace names::testing {

// Wraps the answers in an in-memory reader, so code expecting a keyboard runs without a terminal.
StreamKeyboard StringKeyboard(std::string answers) {
  return StreamKeyboard(common::MemoryReader(std::move(answers), "Tastatur"));
}

}  // namespace names::testing
