// SPDX-License-Identifier: MIT
// The backup: BASE.GRA and BASE.BAK looked up once, the grammar opened,
// then renamed to BASE.BAK in one step, which replaces an older backup and
// keeps it when BASE.GRA is missing. Every later step uses the names found
// here and reads the file opened here.
#pragma once

#include <optional>
#include <string>

#include "common/filesystem.h"
#include "common/reader.h"

namespace syllables {

/// The grammar of a run, once it has become the backup.
struct BackedUpGrammar {
  /// Where the grammar was, and where the new one goes.
  std::string grammar;
  /// Where the grammar is now.
  std::string backup;
  /// The grammar, open from before the rename; read from its start.
  common::Reader input;
  /// Its permission bits, which the new grammar gets.
  unsigned permissions = 0;
};

/// Opens BASE.GRA and renames it to BASE.BAK. Nullopt, with nothing
/// changed, when BASE.GRA is no regular file that can be read, when both
/// names lead to one file, or when the rename fails.
std::optional<BackedUpGrammar> BackUpGrammar(const std::string& base, common::FileSystem& fs);

}  // namespace syllables
