// The console of the grammar programs and the screen of the name list
// maker: standard output, shown in UTF-8 on a UTF-8 terminal.
#pragma once

#include "common/writer.h"

namespace common {

/// True when the user's locale uses UTF-8 (LANG, LC_ALL, LC_CTYPE).
bool LocaleIsUtf8();

/// True when standard output is a terminal whose locale uses UTF-8, so that
/// code page 437 bytes must be shown as UTF-8 characters.
bool StdoutWantsUtf8();

/// A writer to standard output (not owned). Bytes from 128 up are shown as
/// UTF-8 when StdoutWantsUtf8, and go out unchanged otherwise.
Writer OpenStdoutConsole();

}  // namespace common
