// SPDX-License-Identifier: MIT
#include "syllables/backup.h"

#include <utility>

namespace syllables {

std::optional<BackedUpGrammar> BackUpGrammar(const std::string& base, common::FileSystem& fs) {
  std::string grammar = fs.Resolve(base + ".GRA");
  std::string backup = fs.Resolve(base + ".BAK");
  common::FileInfo info;
  std::optional<common::Reader> input = fs.OpenResolved(grammar, info);
  if (!input) return std::nullopt;
  // A rename onto another name of the same file would leave the grammar
  // under neither name (or under one that leads to itself).
  const std::optional<common::FileInfo> old_backup = fs.Inspect(backup);
  if (old_backup && common::SameFile(*old_backup, info)) return std::nullopt;
  if (!fs.RenameResolved(grammar, backup)) return std::nullopt;
  return BackedUpGrammar{std::move(grammar), std::move(backup), std::move(*input), info.permissions};
}

}  // namespace syllables
