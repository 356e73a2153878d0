// SPDX-License-Identifier: MIT
// The translator's run: command line, banner, the two passes, rule count.
#pragma once

#include <string>
#include <vector>

#include "common/diagnostics.h"
#include "common/filesystem.h"
#include "common/writer.h"

namespace translator {

/// The most characters of the command-line word that the base name keeps.
inline constexpr size_t kMaxBaseNameLength = 130;

/// Runs `umsetzen` with the command-line `words` on `fs`, writing to
/// `console`: translates NAME.BGR into NAME.GRA for the one word NAME.
/// Returns the exit status, 0 at every end of the run; a failing read,
/// write or close throws common::RunError. The hints on the source (see
/// SourceHints) go into `hints` when it is given; every diagnostic written
/// on the console goes to `findings` too when it is given, as data.
int RunUmsetzen(const std::vector<std::string>& words, common::FileSystem& fs,
                common::Writer& console, std::vector<std::string>* hints = nullptr,
                common::DiagnosticSink* findings = nullptr);

}  // namespace translator
