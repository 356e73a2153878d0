// SPDX-License-Identifier: MIT
// How the two files of a run are named: the text file as given, with
// ".TXT" when it has no extension, and the name file beside it.
#pragma once

#include <string>
#include <string_view>

namespace names {

/// Both file names are kept to this many characters.
inline constexpr size_t kMaxFileNameLength = 100;

/// The text file's name from the name as typed: ".TXT" appended when it
/// holds no ".", then upper-cased (umlauts included), at most 100 characters.
std::string TextFileName(std::string_view typed);

/// The name file's name: the four characters from the first "." on (fewer
/// when the name ends sooner) taken out of `text_file_name`, ".NAM"
/// appended, at most 100 characters. Whatever stood behind those four
/// characters stays in front of ".NAM".
std::string NameFileName(std::string_view text_file_name);

}  // namespace names
