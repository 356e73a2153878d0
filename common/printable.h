// SPDX-License-Identifier: MIT
// Lines for standard error that show a name as it is without letting its
// bytes act on the terminal.
#pragma once

#include <string>
#include <string_view>

namespace common {

/// `text` with every control byte (0 to 31 and 127) written as a backslash
/// and three octal digits ("\033" for ESC), every other byte as it is.
std::string Printable(std::string_view text);

/// Writes `line` (see Printable) and a line end on standard error, for a
/// report that has nowhere else to go: a write that fails is passed over.
/// False when it failed.
bool WriteStderrLine(std::string_view line);

}  // namespace common
