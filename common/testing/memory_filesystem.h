// SPDX-License-Identifier: MIT
// A file system of files held in memory, for the tests and the fuzzers.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "common/filesystem.h"
#include "common/testing/memory_io.h"

namespace common {

/// Files held in memory under their exact names: no DOS lookup, no
/// folders, no locks. Two names can be made one file (a link) with Link.
class MemoryFileSystem : public FileSystem {
 public:
  /// Every file written may grow to at most `capacity` bytes; a longer
  /// write fails as on a full disk.
  explicit MemoryFileSystem(size_t capacity = static_cast<size_t>(-1)) : capacity_(capacity) {}

  std::string Resolve(const std::string& name) override { return name; }
  Result<Reader> OpenRead(const std::string& path, FileInfo* info = nullptr) override;
  Result<FileInfo> Inspect(const std::string& path) override;
  Result<Writer> OpenDevice(const std::string& path) override;
  TargetLock LockTarget(const std::string&) override { return TargetLock(); }
  /// Names the new file "TEMP1", "TEMP2", ... as the first of them that is
  /// free; fails when that name is blocked.
  Result<Replacement> BeginReplace(const std::string& target, OldFile old = OldFile::kOverwritten,
                                   const std::string& like = {}) override;
  void Finish(Replacement& file) override;
  int KeepBackup(const std::string& target, const std::string& backup) override;
  int PutInPlace(Replacement& file) override;
  void Discard(Replacement& file) override;

  /// Puts a file with the given content in place.
  void Set(const std::string& name, std::string content);
  /// Makes `name` a second name of the file `target`.
  void Link(const std::string& name, const std::string& target);
  /// The content of a file, nullopt when there is none.
  std::optional<std::string> Get(const std::string& name) const;
  /// Every file, by name.
  std::map<std::string, std::string> Files() const;
  /// Names that are no regular file, as a folder: they cannot be read
  /// nor replaced.
  void Block(const std::string& name) { blocked_.insert(name); }
  /// Every file opened for reading from now on is handed over in spans of
  /// these sizes (see SpanSizes); by default each file is one span.
  void SetSpanSizes(SpanSizes spans) { spans_ = std::move(spans); }

 private:
  std::map<std::string, std::shared_ptr<std::string>> files_;
  std::set<std::string> blocked_;
  size_t capacity_;
  SpanSizes spans_;
};

}  // namespace common
