// SPDX-License-Identifier: MIT
// The hints of ruflist on the common traps of a name list: a list saved as
// UTF-8, and lines ended by LF alone, which run names into one record. They
// look at the start of the list as the conversion read it, its first span,
// read nothing themselves, and go to standard error only: they change no
// file, no byte of the screen and no exit status.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace names {

/// The most bytes at the start of a list that the hints look at.
inline constexpr size_t kHintScanLimit = size_t{64} * 1024;

/// The start of the name list as a run read it.
struct ListStart {
  /// The name of the text file as the program formed it; empty when the
  /// conversion read nothing.
  std::string name;
  /// The bytes of the first span that the conversion read, at most
  /// kHintScanLimit of them and none from a byte 26 on.
  std::string bytes;
  /// True when `bytes` is the whole text: a 26 or the physical end of the
  /// file comes right behind them.
  bool whole = false;
};

/// The start of the list `name` whose first span as the conversion read it
/// is `span`, of a file of `size` bytes (nullopt when the size is unknown).
ListStart ListStartOf(const std::string& name, std::string_view span, std::optional<uint64_t> size);

/// True when an LF that no CR comes before runs two names into one record,
/// as the conversion reads `start`: a line that gives a record holds text
/// (bytes above 32) on both sides of such an LF. An LF between lines, which
/// the reading passes over as it passes over blanks, runs nothing together.
/// The end of the bytes counts as the end of the text only when `whole`;
/// otherwise a line cut off there that may not give a record is passed over.
bool LfJoinsNames(const ListStart& start);

/// The hint lines (without line end) on the list, in the order shown.
std::vector<std::string> NameListHints(const ListStart& start);

}  // namespace names
