#include "syllables/backup.h"

#include <system_error>
#include <utility>

namespace syllables {

BackupRename::BackupRename(common::FileSystem& fs, std::string from, std::string to, bool beside)
    : fs_(fs), from_(std::move(from)), to_(std::move(to)) {
  if (beside) {
    try {
      thread_ = std::thread([this] { renamed_ = fs_.Rename(from_, to_); });
      return;
    } catch (const std::system_error&) {
    }
  }
  renamed_ = fs_.Rename(from_, to_);
}

BackupRename::~BackupRename() { Wait(); }

bool BackupRename::Wait() {
  if (thread_.joinable()) thread_.join();
  return renamed_;
}

}  // namespace syllables
