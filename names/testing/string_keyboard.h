// SPDX-License-Identifier: MIT
// Test support, not part of ruflist: a keyboard that gives answers held in
// a string.
#pragma once

#include <string>
#include <utility>

#include "common/testing/memory_io.h"
#include "names/keyboard.h"

namespace names::testing {

/// The answers held in `answers`, as a stream of keys.
inline StreamKeyboard StringKeyboard(std::string answers) {
  return StreamKeyboard(common::MemoryReader(std::move(answers), "Tastatur"));
}

}  // namespace names::testing
