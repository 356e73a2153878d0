// SPDX-License-Identifier: MIT
// The shortcut of the conversion for the common line: a name line of
// fewer than sixteen bytes that lies whole in the reader's buffer is
// converted straight from there, its sixteen bytes at once
// (common/bytes16.h), without being copied out or upcased byte by byte.
// On a long list of names this takes about half the time of reading every
// line on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/cursor.h"
#include "common/writer.h"
#include "names/name_record.h"

namespace names {

/// Where ConvertBufferedLines stopped.
enum class BufferedEnd {
  /// Only blanks are left of the text: the conversion is complete.
  kTextEnded,
  /// The read position is at a line that may be converted the same way
  /// once the caller has taken the next span, where the one in hand is read.
  kMoreLines,
  /// The line at the read position is for the general path: it is not a
  /// name line, it is sixteen bytes or longer, or its end is not in the
  /// span in hand.
  kLineLeft,
};

/// Converts name lines one after the other straight from the span that
/// `text` has in hand, from where it stands, into records of gender
/// `genus` appended to `name_file`, through the run's record buffer
/// `record`. A line is converted this way when it begins with a name
/// character and its end (a 26, or a CR and the byte behind it) is in the
/// buffer, among its first sixteen bytes; it is read together with its line
/// end and the end-of-text test behind it. Any other line is left unread to
/// the general path: a longer line is rare, and whether a line that is not
/// a name line is dropped may depend on bytes beyond the buffer. A failing
/// record write or end-of-text test throws common::RunError.
BufferedEnd ConvertBufferedLines(common::Cursor& text, NameRecord& record, common::Writer& name_file,
                                 uint8_t genus);

}  // namespace names
