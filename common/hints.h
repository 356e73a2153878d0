// SPDX-License-Identifier: MIT
// Hints on the common traps of the data files: a text saved as UTF-8, a
// compiled grammar whose rule numbers are not the rules' positions (the
// word classes were not put in).
// A hint looks at the start of the file that the run read, after the run,
// and goes to standard error only: it changes no file, no byte of standard
// output and no exit status.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/filesystem.h"

namespace common {

/// The most bytes at the start of a file that the hints look at: the traps
/// show in the first lines, and a large file is not read a second time.
inline constexpr size_t kHintScanLimit = size_t{64} * 1024;

/// True when `text` is valid UTF-8 and holds at least one multi-byte
/// sequence. A sequence cut off by the end of `text` is passed over, since
/// `text` may be the start of a longer file.
bool LooksLikeUtf8(std::string_view text);

/// A rule of a compiled grammar whose written number is not its position.
struct MisnumberedRule {
  /// The rule's position in the file, counted from 1.
  int position = 0;
  /// The number token in front of it, as written.
  std::string number;
};

/// The first rule of the compiled grammar `text`, walked as silben reads it,
/// whose number token does not read as its position; nullopt when every rule
/// carries its position. A token that reaches the end of `text` may be cut
/// off and ends the walk.
std::optional<MisnumberedRule> FirstMisnumberedRule(std::string_view text);

/// The hint lines (without line end) of umsetzen on its source `name`,
/// whose start is `text`.
std::vector<std::string> SourceHints(const std::string& name, std::string_view text);
/// The hint lines of silben on its compiled grammar.
std::vector<std::string> GrammarHints(const std::string& name, std::string_view text);

}  // namespace common
