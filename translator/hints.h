// SPDX-License-Identifier: MIT
// The hint of umsetzen on a common trap: a source saved as UTF-8, whose
// umlauts the token reader takes as separators. It goes to standard error
// only, after the run: it changes no file, no byte of standard output and
// no exit status.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/reader.h"

namespace translator {

/// The most bytes at the start of the source that the hint looks at: the
/// trap shows in the first lines.
inline constexpr size_t kHintScanLimit = size_t{64} * 1024;

/// The start of the source as its first read brought it in, at most
/// kHintScanLimit bytes and none from a byte 26 on, without reading
/// anything more than the reader itself would: the bytes stay unread.
std::string FirstSpan(common::Reader& source);

/// The line that tells how to convert the source `name`, whose start is
/// `text`, when it is UTF-8 (see common::FirstUtf8Sequence).
std::vector<std::string> SourceHints(const std::string& name, std::string_view text);

}  // namespace translator
