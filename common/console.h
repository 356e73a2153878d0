// SPDX-License-Identifier: MIT
// The console of the grammar programs and the screen of the name list
// maker: standard output, shown in UTF-8 on a UTF-8 terminal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/writer.h"

namespace common {

/// True when the user's locale uses UTF-8 (LC_ALL, LC_CTYPE, LANG). When
/// the locale named is not installed, its name decides: a codeset ".UTF-8"
/// or ".utf8" in the first of the three variables that is set.
bool LocaleIsUtf8();

/// The same decision from the locale name alone, as "de_DE.UTF-8@euro"
/// gives it.
bool LocaleNameIsUtf8(const char* name);

/// The UTF-8 form of a code page 437 text, as a UTF-8 terminal shows it:
/// bytes from 128 up become their code page 437 characters, every other
/// byte stays. The console's display (see Writer::ToFd).
std::string Cp437ToUtf8(std::string_view s);

/// Appends the UTF-8 form of `s` (see Cp437ToUtf8) to `out`.
void AppendCp437AsUtf8(std::string& out, std::string_view s);

/// A writer to standard output (not owned). Bytes from 128 up are shown as
/// UTF-8 (Cp437ToUtf8) when standard output is a terminal whose locale
/// uses UTF-8, and go out unchanged otherwise. On a terminal every line is
/// handed over when it ends.
Writer OpenStdoutConsole();

/// Writes each line with a line end to standard error, its control bytes
/// shown in octal (see Printable), for a hint that
/// nothing else of the run depends on: a write that fails is passed over.
void ShowHints(const std::vector<std::string>& lines);

}  // namespace common
