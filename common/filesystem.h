// The file system as the programs see it: DOS-style names ("\" between
// folders, case not distinguished) on a POSIX file system, or files in
// memory for tests.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/reader.h"
#include "common/writer.h"

namespace common {

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  /// Opens a file for reading; nullopt when it cannot be opened (missing,
  /// no access, not a regular file: a folder, a FIFO, a device, a socket).
  /// A symbolic link to a regular file is fine.
  virtual std::optional<Reader> OpenRead(const std::string& name) = 0;
  /// Creates a file for writing, emptying an existing one; with `exclusive`
  /// it fails when the file exists. nullopt when it cannot be created.
  virtual std::optional<Writer> Create(const std::string& name, bool exclusive = false) = 0;
  /// Opens an existing file or device for appending, without creating it.
  virtual std::optional<Writer> OpenAppend(const std::string& name) = 0;
  /// Renames `from` to `to` in one step, replacing `to` when it exists.
  /// False (and nothing changed) when it cannot be done.
  virtual bool Rename(const std::string& from, const std::string& to) = 0;
  /// Deletes a file; false when it cannot be done.
  virtual bool Remove(const std::string& name) = 0;
  /// True when both names lead to one and the same existing file.
  virtual bool SameFile(const std::string& a, const std::string& b) = 0;
};

/// The real file system. Names are resolved with ResolveDosPath.
class PosixFileSystem : public FileSystem {
 public:
  std::optional<Reader> OpenRead(const std::string& name) override;
  std::optional<Writer> Create(const std::string& name, bool exclusive = false) override;
  std::optional<Writer> OpenAppend(const std::string& name) override;
  bool Rename(const std::string& from, const std::string& to) override;
  bool Remove(const std::string& name) override;
  bool SameFile(const std::string& a, const std::string& b) override;
};

/// Files held in memory under their exact names, for tests and fuzzing.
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

  /// Puts a file with the given content in place.
  void Set(const std::string& name, std::string content);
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

/// Turns a DOS-style name into a POSIX path: "\" becomes "/", and every
/// component that does not exist as spelled is replaced by the one entry of
/// its folder that equals it without regard to ASCII case, when there is
/// exactly one. Components that match nothing stay as spelled, so a file
/// that is created gets the name as the program formed it.
std::string ResolveDosPath(std::string_view name);

}  // namespace common
