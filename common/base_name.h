// SPDX-License-Identifier: MIT
// The start of a run that umsetzen and silben share: the banner word, the
// one command-line word, and the base name of the files made from it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/writer.h"

namespace common {

/// Written after the banner word when the command line does not hold
/// exactly one word.
inline constexpr char kBaseNameUsage[] = "Parameter: Name der Datei (ohne Extension)";

/// What one program shows at the start of its run.
struct BaseNameBanner {
  /// The program's banner word with its colon and blank, in code page 437.
  std::string_view word;
  /// The most bytes of the command-line word that the base name keeps.
  size_t max_length = 0;
  /// The extension of the file read, shown before the arrow.
  std::string_view from_extension;
  /// The extension of the file written, shown after the arrow.
  std::string_view to_extension;
};

/// The base name formed from the command-line word `word`: its first
/// `max_length` bytes with only a-z raised to A-Z (umlauts, a drive or
/// folder and an extension stay).
std::string BaseNameOf(std::string_view word, size_t max_length);

/// Writes `banner.word` on `console`. For exactly one word in `words`,
/// forms the base name with BaseNameOf, writes "BASE" from_extension "  -->  " "BASE" to_extension with the name
/// as it came (it is in the terminal's encoding), leaves the line open and
/// returns the base name. Otherwise writes kBaseNameUsage, ends the line,
/// flushes and returns nothing: the run ends there.
std::optional<std::string> StartWithBaseName(const BaseNameBanner& banner,
                                             const std::vector<std::string>& words, Writer& console);

}  // namespace common
