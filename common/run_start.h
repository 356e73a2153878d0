// SPDX-License-Identifier: MIT
// The start of a run of umsetzen or silben: the banner, the usage when the
// command line does not hold one word, else the line of the two files. The
// texts are each program's own; the procedure is one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/writer.h"

namespace common {

/// What a program writes at the start of its run, in code page 437.
struct RunStartTexts {
  /// The first words of every run.
  std::string_view banner;
  /// Written after the banner when the command line does not hold exactly
  /// one word.
  std::string_view usage;
  /// Written after the base name the first time, such as ".BGR  -->  ".
  std::string_view between;
  /// Written after the base name the second time, such as ".GRA".
  std::string_view end;
  /// The most bytes of the command-line word that the base name keeps.
  size_t max_length = 0;
};

/// Writes the banner. For exactly one word, forms the base name from it
/// (BaseNameOf) and writes it twice, each time with the name as it came (it
/// is in the terminal's encoding) and followed by its text, leaves the line
/// open and gives the base name; otherwise writes the usage, ends and
/// flushes the line and gives nothing: the run ends there.
std::optional<std::string> StartRun(const RunStartTexts& texts, const std::vector<std::string>& words,
                                    Writer& console);

}  // namespace common
