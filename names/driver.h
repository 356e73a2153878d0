// SPDX-License-Identifier: MIT
// A whole run of the name list maker `ruflist`: the banner, the command
// line, the gender and the file name, the conversion of NAME.TXT into
// NAME.NAM with its listing, and every way a run ends.
#pragma once

#include <string>
#include <vector>

#include "common/filesystem.h"
#include "common/writer.h"
#include "names/hints.h"
#include "names/keyboard.h"

namespace names {

/// The printer when RUFLIST_PRINTER names none.
inline constexpr const char* kDefaultPrinterPath = "/dev/lp0";

/// Runs `ruflist` on the argument `words` (after the command's own name),
/// reading answers from `keyboard`, files from `fs` and listing on `screen`
/// and on the printer at `printer_path`. Returns the exit status (0 at every
/// end the program describes); a failure that ends the run at once throws
/// common::RunError. When `seen` is not null it receives the start of the
/// list as the conversion read it, for the hints; it stays as it was when
/// the conversion read nothing.
int RunRuflist(const std::vector<std::string>& words, Keyboard& keyboard, common::FileSystem& fs,
               common::Writer& screen, const std::string& printer_path, ListStart* seen = nullptr);

}  // namespace names
