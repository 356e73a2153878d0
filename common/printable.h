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

}  // namespace common
