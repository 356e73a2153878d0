// SPDX-License-Identifier: MIT
// One run of silben over the words of its command line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "common/filesystem.h"
#include "common/writer.h"

namespace syllables {

/// The most bytes of the command-line word that the base name keeps.
inline constexpr size_t kMaxBaseNameLength = 255;

/// Writes the banner. For exactly one word, forms the base name from it
/// and writes "BASE.GRA  -->  BASE.GRA" with the name as it came (it is in
/// the terminal's encoding), leaves the line open and gives the base name;
/// otherwise writes the usage, ends the line and gives nothing: the run
/// ends there.
std::optional<std::string> StartRun(const std::vector<std::string>& words, common::Writer& console);

/// Runs silben: banner, backup and loading, recursion check, bounds,
/// rewrite, one after the other. Returns the exit status (0 at every end
/// it reports itself); a failing read or write throws common::RunError,
/// after the new file of an unfinished rewrite has been removed.
/// `hints` gets the hint lines on the grammar that was loaded, for
/// standard error once the run is over.
int RunSilben(const std::vector<std::string>& words, common::FileSystem& fs,
              common::Writer& console, std::vector<std::string>& hints);

}  // namespace syllables
