// The backup: NAME.GRA renamed to NAME.BAK, which replaces an older backup
// in one step, so that the older one stays when NAME.GRA is missing.
#pragma once

#include <string>
#include <thread>

#include "common/filesystem.h"

namespace syllables {

/// The rename of a grammar to its backup. Replacing an older backup makes
/// the system free that file's pages, which takes a while for a large one;
/// the rename can then go on in a thread of its own beside the rest of the
/// work, which must not touch the file system until Wait.
class BackupRename {
 public:
  /// Renames `from` to `to` in `fs`; with `beside`, in a thread of its own
  /// when one can be had.
  BackupRename(common::FileSystem& fs, std::string from, std::string to, bool beside);
  BackupRename(const BackupRename&) = delete;
  BackupRename& operator=(const BackupRename&) = delete;
  /// Waits for the rename.
  ~BackupRename();

  /// Waits for the rename; true when it worked.
  bool Wait();

 private:
  common::FileSystem& fs_;
  std::string from_;
  std::string to_;
  /// Set by the rename, read once it is over.
  bool renamed_ = false;
  std::thread thread_;
};

}  // namespace syllables
