// SPDX-License-Identifier: MIT
// Test support, not part of ruflist: a keyboard that gives answers held in
// a string.
#pragma once

#include <string>

#include "names/keyboard.h"

namespace names::testing {

/// The answers held in `answers`, as a stream of keys.
StreamKeyboard StringKeyboard(std::string answers);

}  // namespace names::testing
