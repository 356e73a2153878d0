// SPDX-License-Identifier: MIT
// The grammar files of a run: BASE.GRA and BASE.BAK looked up once, the
// lock of the runs that replace BASE.GRA taken, and the grammar opened.
// Every later step uses the names found here and reads the file opened
// here; BASE.GRA stays as it is until the new grammar is complete.
#pragma once

#include <optional>
#include <string>

#include "common/filesystem.h"
#include "common/reader.h"

namespace syllables {

/// The grammar of a run and where its backup goes.
struct GrammarFiles {
  /// Where the grammar is, and where the new one goes.
  std::string grammar;
  /// Where the previous grammar is kept.
  std::string backup;
  /// Held until the new grammar is in place.
  common::TargetLock lock;
  /// The grammar, open from its start.
  common::Reader input;
};

/// Looks up BASE.GRA and BASE.BAK, takes the lock and opens BASE.GRA.
/// Nullopt, with nothing changed, when BASE.GRA is no regular file that
/// can be read, or when both names lead to one file.
std::optional<GrammarFiles> OpenGrammar(const std::string& base, common::FileSystem& fs);

}  // namespace syllables
