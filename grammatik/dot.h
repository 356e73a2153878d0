// SPDX-License-Identifier: MIT
// Graphviz's dot language, as far as a picture of rules needs it: text in
// double quotes, so that any name of a grammar gives a file dot reads.
#pragma once

#include <string>
#include <string_view>

namespace grammatik {

/// `text`, a code page 437 text, as a quoted string of the dot language in
/// UTF-8: in double quotes, with quotes and backslashes escaped, "&" as its
/// entity (dot reads entities in labels), "\n" (a line end) as dot's line
/// break, and every other control byte as "?".
std::string DotString(std::string_view text);

}  // namespace grammatik
