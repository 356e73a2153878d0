// SPDX-License-Identifier: MIT
// The base name that umsetzen and silben form from their one command-line
// word, the name of the files they read and write without an extension.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace common {

/// The base name formed from the command-line word `word`: its first
/// `max_length` bytes with only a-z raised to A-Z (umlauts, a drive or
/// folder and an extension stay).
std::string BaseNameOf(std::string_view word, size_t max_length);

}  // namespace common
