// SPDX-License-Identifier: MIT
#include "common/testing/memory_filesystem.h"

#include <utility>

namespace common {

// Keeps each file as a shared string in a map under its exact name, so names holding the same
// pointer are one file. Writers append straight into that string when they flush, while a reader
// gets a copy fixed at the moment of opening. Temporary files are ordinary entries: they are
// created under a free name, closed by Finish, then either renamed over the target or removed.
// Blocked names are checked where a file is opened, created or renamed to, but Set and Link bypass
// them.
std::optional<Reader> MemoryFileSystem::OpenRead(const std::string& name) {
  if (blocked_.count(name)) return std::nullopt;
  auto it = files_.find(name);
  if (it == files_.end()) return std::nullopt;
  // The reader sees the file as it is now; later writes go to a new string.
  auto snapshot = std::make_shared<const std::string>(*it->second);
  return Reader::FromMemory(*snapshot, snapshot, name);
}

std::optional<Writer> MemoryFileSystem::Create(const std::string& name, bool exclusive) {
  if (blocked_.count(name)) return std::nullopt;
  if (exclusive && files_.count(name)) return std::nullopt;
  auto content = std::make_shared<std::string>();
  // A new string replaces the entry instead of the old one being emptied, so other linked names
  // and writers still open on the old string keep the old content.
  files_[name] = content;
  return Writer::ToMemory(content, name, capacity_);
}

std::optional<Writer> MemoryFileSystem::OpenAppend(const std::string& name) {
  if (blocked_.count(name)) return std::nullopt;
  auto it = files_.find(name);
  if (it == files_.end()) return std::nullopt;
  // The capacity bounds the whole string, so bytes already in the file use up part of it.
  return Writer::ToMemory(it->second, name, capacity_);
}

bool MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  auto it = files_.find(from);
  if (it == files_.end() || blocked_.count(to)) return false;
  // The pointer is taken before the erase, which invalidates `it`. Erasing before storing also
  // lets a rename onto the same name keep the file.
  auto content = it->second;
  files_.erase(it);
  files_[to] = content;
  return true;
}

bool MemoryFileSystem::Remove(const std::string& name) { return files_.erase(name) > 0; }

bool MemoryFileSystem::SameFile(const std::string& a, const std::string& b) {
  auto x = files_.find(a), y = files_.find(b);
  // Identity is the shared pointer: two files with equal content differ, and a missing name is not
  // even the same as itself.
  return x != files_.end() && y != files_.end() && x->second == y->second;
}

std::optional<Reader> MemoryFileSystem::OpenResolved(const std::string& path, FileInfo& info) {
  std::optional<FileInfo> found = Inspect(path);
  if (!found) return std::nullopt;
  std::optional<Reader> reader = OpenRead(path);
  // `info` is touched only on success; a blocked name that exists passes Inspect but still fails
  // here.
  if (reader) info = *found;
  return reader;
}

std::optional<FileInfo> MemoryFileSystem::Inspect(const std::string& path) {
  auto it = files_.find(path);
  if (it == files_.end()) return std::nullopt;
  FileInfo info;
  // The string's address serves as the inode, so linked names report the same number.
  info.inode = reinterpret_cast<uintptr_t>(it->second.get());
  info.permissions = 0644;
  return info;
}

std::optional<TemporaryFile> MemoryFileSystem::CreateTemporary(const std::string&, unsigned) {
  for (int k = 1;; ++k) {
    const std::string name = "TEMP" + std::to_string(k);
    if (files_.count(name)) continue;
    std::optional<Writer> writer = Create(name, /*exclusive=*/true);
    // A free but blocked name ends the search with a failure instead of moving on to the next
    // number.
    if (!writer) return std::nullopt;
    return TemporaryFile(name, std::move(*writer), -1);
  }
}

void MemoryFileSystem::Finish(TemporaryFile& file) { file.writer().Close(); }

bool MemoryFileSystem::PutInPlace(TemporaryFile& file, const std::string& path) {
  return Rename(file.path(), path);
}

void MemoryFileSystem::Discard(TemporaryFile& file) { Remove(file.path()); }

void MemoryFileSystem::Set(const std::string& name, std::string content) {
  files_[name] = std::make_shared<std::string>(std::move(content));
}

void MemoryFileSystem::Link(const std::string& name, const std::string& target) {
  // `at` throws std::out_of_range when the target does not exist, so no empty entry is made for
  // it.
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
