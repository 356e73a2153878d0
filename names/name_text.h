// SPDX-License-Identifier: MIT
// Reading the text file of names: one name per line, lines ended by CR or
// CR LF, the text ended by the byte 26 or the physical end of the file.
#pragma once

#include <string>

#include "common/cursor.h"

namespace names {

/// A line of the text is kept to this many characters.
inline constexpr size_t kMaxLineLength = 255;

/// Reads the bytes up to (not including) the next CR, 26 or physical end
/// into `line`, keeping the first 255, then passes over the CR and an LF
/// right behind it. A 26 and the physical end are never passed, so there it
/// gives the empty line. An LF not behind a CR belongs to the line. A
/// failing read throws common::RunError.
void ReadNameLine(common::Cursor& text, std::string& line);

/// Passes over every byte with a code of 32 or less; true when that leads
/// to a 26 or the physical end, false at the first byte above 32, which
/// stays unread. A failing read throws common::RunError.
bool OnlyBlanksLeft(common::Cursor& text);

}  // namespace names
