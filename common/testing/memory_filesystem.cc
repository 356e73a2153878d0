// SPDX-License-Identifier: MIT
#include "common/testing/memory_filesystem.h"

#include <cerrno>
#include <utility>

namespace common {

// Keeps files as a map from names to shared strings, so that several names can be one file and an
// open writer keeps its string alive. A replacement starts in BeginReplace under a temporary name,
// is filled through its writer, closed by Finish and moved to the target by PutInPlace; Discard
// drops the temporary name instead. Failures come back as errno values.
Result<Reader> MemoryFileSystem::OpenRead(const std::string& path, FileInfo* info) {
  if (blocked_.count(path)) return Result<Reader>::Failure(EINVAL);
  auto it = files_.find(path);
  if (it == files_.end()) return Result<Reader>::Failure(ENOENT);
  // Inspect cannot fail here: the name is neither blocked nor absent.
  if (info != nullptr) *info = *Inspect(path);
  // The reader sees the file as it is now; later writes go to a new string.
  return MemoryReader(*it->second, path, spans_);
}

Result<FileInfo> MemoryFileSystem::Inspect(const std::string& path) {
  FileInfo info;
  if (blocked_.count(path)) {
    // A blocked name is inspected with success and only marked as not regular, while opening it
    // fails.
    info.regular = false;
    return info;
  }
  auto it = files_.find(path);
  if (it == files_.end()) return Result<FileInfo>::Failure(ENOENT);
  // The string's address serves as the inode, so linked names report the same number.
  info.inode = reinterpret_cast<uintptr_t>(it->second.get());
  info.permissions = 0644;
  return info;
}

Result<Writer> MemoryFileSystem::OpenDevice(const std::string& path) {
  if (blocked_.count(path)) return Result<Writer>::Failure(EINVAL);
  auto it = files_.find(path);
  if (it == files_.end()) return Result<Writer>::Failure(ENOENT);
  return MemoryWriter(it->second, path, capacity_);
}

Result<Replacement> MemoryFileSystem::BeginReplace(const std::string& target, OldFile /*old*/,
                                                   const std::string& /*like*/) {
  if (blocked_.count(target)) return Result<Replacement>::Failure(EINVAL);
  for (int k = 1;; ++k) {
    const std::string name = "TEMP" + std::to_string(k);
    // A blocked name ends the search, a taken one only moves it on: with TEMP1 in files_, the new
    // file is TEMP2.
    if (blocked_.count(name)) return Result<Replacement>::Failure(EACCES);
    if (files_.count(name)) continue;
    auto content = std::make_shared<std::string>();
    files_[name] = content;
    return Replacement(this, name, target, MemoryWriter(content, name, capacity_), -1);
  }
}

void MemoryFileSystem::Finish(Replacement& file) { file.writer().Close(); }

int MemoryFileSystem::KeepBackup(const std::string& target, const std::string& backup) {
  auto it = files_.find(target);
  if (it == files_.end()) return ENOENT;
  if (blocked_.count(backup)) return EINVAL;
  // The backup shares the target's string. PutInPlace later binds the target to another string, so
  // the backup keeps the old content.
  files_[backup] = it->second;
  return 0;
}

int MemoryFileSystem::PutInPlace(Replacement& file) {
  auto it = files_.find(file.path());
  if (it == files_.end()) return ENOENT;
  if (blocked_.count(file.target())) return EINVAL;
  // Copied first, because erase invalidates the iterator.
  auto content = it->second;
  files_.erase(it);
  files_[file.target()] = content;
  // Makes a later Discard of this replacement do nothing.
  file.owner_ = nullptr;
  return 0;
}

void MemoryFileSystem::Discard(Replacement& file) {
  if (file.owner_ == nullptr) return;
  file.owner_ = nullptr;
  files_.erase(file.path());
}

void MemoryFileSystem::Set(const std::string& name, std::string content) {
  // A new string, so other names linked to the old one keep their content.
  files_[name] = std::make_shared<std::string>(std::move(content));
}

void MemoryFileSystem::Link(const std::string& name, const std::string& target) {
  // at throws std::out_of_range when the target does not exist.
  files_[name] = files_.at(target);
}

std::optional<std::string> MemoryFileSystem::Get(const std::string& name) const {
  auto it = files_.find(name);
  if (it == files_.end()) return std::nullopt;
  return *it->second;
}

std::map<std::string, std::string> MemoryFileSystem::Files() const {
  std::map<std::string, std::string> out;
  for (const auto& [name, content] : files_) out[name] = *content;
  return out;
}

}  // namespace common
