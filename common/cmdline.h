// SPDX-License-Identifier: MIT
// The command line as DOS hands it to a program: a list of words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace common {

/// Splits every argument after the program's own name at each run of bytes
/// with codes 32 and below and drops empty pieces, so "" gives no word and
/// "a b" gives two.
std::vector<std::string> SplitWords(int argc, const char* const* argv);

/// The same for one command-line text.
std::vector<std::string> SplitWords(std::string_view line);

}  // namespace common
