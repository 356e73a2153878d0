// SPDX-License-Identifier: MIT
// A file system of files held in memory, for the tests and the fuzzers.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "common/filesystem.h"

namespace common {

/// Files held in memory under their exact names: no DOS lookup, no
/// folders. Two names can be made one file (a link) with Link.
class MemoryFileSystem : public FileSystem {
 public:
  /// Every file written may grow to at most `capacity` bytes; a longer
  /// write fails as on a full disk.
  explicit MemoryFileSystem(size_t capacity = static_cast<size_t>(-1)) : capacity_(capacity) {}

  std::optional<Reader> OpenRead(const std::string& name) override;
  std::optional<Writer> Create(const std::string& name, bool exclusive = false) override;
  std::optional<Writer> OpenAppend(const std::string& name) override;
  bool Rename(const std::string& from, const std::string& to) override;
  bool Remove(const std::string& name) override;
  bool SameFile(const std::string& a, const std::string& b) override;

  std::string Resolve(const std::string& name) override { return name; }
  std::optional<Reader> OpenResolved(const std::string& path, FileInfo& info) override;
  std::optional<FileInfo> Inspect(const std::string& path) override;
  bool RenameResolved(const std::string& from, const std::string& to) override { return Rename(from, to); }
  /// Names the file "TEMP1", "TEMP2", ... as the first of them that is free.
  std::optional<TemporaryFile> CreateTemporary(const std::string& beside, unsigned permissions) override;
  void Finish(TemporaryFile& file) override;
  bool PutInPlace(TemporaryFile& file, const std::string& path) override;
  void Discard(TemporaryFile& file) override;

  /// Puts a file with the given content in place.
  void Set(const std::string& name, std::string content);
  /// Makes `name` a second name of the file `target`.
  void Link(const std::string& name, const std::string& target);
  /// The content of a file, nullopt when there is none.
  std::optional<std::string> Get(const std::string& name) const;
  /// Every file, by name.
  std::map<std::string, std::string> Files() const;
  /// Names for which OpenRead and Create fail, as for a folder.
  void Block(const std::string& name) { blocked_[name] = true; }

 private:
  std::map<std::string, std::shared_ptr<std::string>> files_;
  std::map<std::string, bool> blocked_;
  size_t capacity_;
};

}  // namespace common
