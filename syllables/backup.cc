// SPDX-License-Identifier: MIT
#include "syllables/backup.h"

#include <utility>

namespace syllables {

std::optional<GrammarFiles> OpenGrammar(const std::string& base, common::FileSystem& fs) {
  std::string grammar = fs.Resolve(base + ".GRA");
  std::string backup = fs.Resolve(base + ".BAK");
  // Taken before the grammar is read: a run that replaces it meanwhile
  // would otherwise lose its update, or this one.
  common::TargetLock lock = fs.LockTarget(grammar);
  common::FileInfo info;
  common::Result<common::Reader> input = fs.OpenRead(grammar, &info);
  if (!input) return std::nullopt;
  // A backup that is another name of the grammar would be the grammar
  // itself once the new one is in place.
  const common::Result<common::FileInfo> old_backup = fs.Inspect(backup);
  if (old_backup && common::SameFile(*old_backup, info)) return std::nullopt;
  return GrammarFiles{std::move(grammar), std::move(backup), std::move(lock), std::move(*input)};
}

}  // namespace syllables
