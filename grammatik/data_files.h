// SPDX-License-Identifier: MIT
// The data files that grammatik reads from its installation (the word
// classes): found from where the program itself lies, so that an
// installation anywhere, an unpacked package and the build tree work alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/filesystem.h"

namespace grammatik {

/// The file name of the bundled word classes.
inline constexpr char kWordClassesFile[] = "wortklassen.gra";

/// The path of the running program, symbolic links followed; empty when
/// the system does not tell it.
std::string ProgramPath();

/// The folders where the data files are looked for, in order, for a
/// program at `program_path`: the data folder of an installation, as it
/// lies from the program's folder; the data folder of the build tree
/// (`../share/grammatikwerkzeuge`); the data folder named when the program
/// was built. Each ends in "/".
std::vector<std::string> DataFolders(const std::string& program_path);

/// The first of DataFolders that holds `name` as a regular file, with
/// `name` appended; the last of them with `name` when none does (for the
/// message about a missing file).
std::string FindDataFile(common::FileSystem& fs, const std::string& program_path, std::string_view name);

}  // namespace grammatik
