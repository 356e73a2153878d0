// SPDX-License-Identifier: MIT
// The file system as the programs see it: DOS-style names ("\" between
// folders, case not distinguished) on a POSIX file system.
//
// Most calls take a DOS-style name and look it up on every call. A file
// that is replaced in place is named once instead: Resolve looks the name
// up, and the calls that take a `path` use what it gave as it stands, so
// that a rename or a new file of a case-twin's name cannot change which
// file a later step means.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/reader.h"
#include "common/writer.h"

namespace common {

/// What the file system says of one file.
struct FileInfo {
  /// The device and the file's number on it: two names of one file (links
  /// either way) have the same pair.
  uint64_t device = 0;
  uint64_t inode = 0;
  /// The permission bits (read, write, execute for owner, group, others).
  unsigned permissions = 0;
};

/// True when both describe one and the same file.
inline bool SameFile(const FileInfo& a, const FileInfo& b) {
  return a.device == b.device && a.inode == b.inode;
}

/// A new file under a name of its own, written and then put in place of
/// another (see FileSystem::CreateTemporary). Until then an ending signal
/// removes it.
class TemporaryFile {
 public:
  TemporaryFile(std::string path, Writer writer, int fd);
  TemporaryFile(TemporaryFile&& other) noexcept;
  TemporaryFile& operator=(TemporaryFile&&) = delete;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  /// Closes the descriptor if it is still open; removes nothing.
  ~TemporaryFile();

  /// Where the file is.
  const std::string& path() const { return path_; }
  /// Writes the file's content.
  Writer& writer() { return writer_; }

 private:
  friend class PosixFileSystem;
  std::string path_;
  /// Writes to `fd_` without owning it, or to memory.
  Writer writer_;
  /// The open file, -1 for memory or once closed.
  int fd_;
};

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

  /// The DOS name lookup of `name`, once (see ResolveDosPath).
  virtual std::string Resolve(const std::string& name) = 0;
  /// Opens the regular file at `path` for reading, as OpenRead does, and
  /// tells what it is in `info`.
  virtual std::optional<Reader> OpenResolved(const std::string& path, FileInfo& info) = 0;
  /// What the file at `path` is, symbolic links followed; nullopt when
  /// there is none.
  virtual std::optional<FileInfo> Inspect(const std::string& path) = 0;
  /// Rename between two paths, as Rename.
  virtual bool RenameResolved(const std::string& from, const std::string& to) = 0;
  /// Creates a new file in the folder of `beside`, under a short name
  /// made unique as it is created (no existing file is ever opened), with
  /// the permission bits `permissions`. nullopt when none can be created.
  virtual std::optional<TemporaryFile> CreateTemporary(const std::string& beside,
                                                       unsigned permissions) = 0;
  /// Writes out what the file's writer holds, makes the file's content
  /// durable and closes it; a failure throws RunError.
  virtual void Finish(TemporaryFile& file) = 0;
  /// Renames the finished file to `path`, replacing what is there, and
  /// makes the rename durable. False when the rename fails (the file is
  /// then still there); a failure to make it durable throws RunError.
  virtual bool PutInPlace(TemporaryFile& file, const std::string& path) = 0;
  /// Closes and removes the file; reports nothing.
  virtual void Discard(TemporaryFile& file) = 0;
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

  std::string Resolve(const std::string& name) override;
  std::optional<Reader> OpenResolved(const std::string& path, FileInfo& info) override;
  std::optional<FileInfo> Inspect(const std::string& path) override;
  bool RenameResolved(const std::string& from, const std::string& to) override;
  /// One temporary file at a time: it is the one an ending signal removes.
  std::optional<TemporaryFile> CreateTemporary(const std::string& beside,
                                               unsigned permissions) override;
  void Finish(TemporaryFile& file) override;
  bool PutInPlace(TemporaryFile& file, const std::string& path) override;
  void Discard(TemporaryFile& file) override;
};

/// Turns a DOS-style name into a POSIX path: "\" becomes "/", and every
/// component that does not exist as spelled is replaced by the one entry of
/// its folder that equals it without regard to ASCII case, when there is
/// exactly one. Components that match nothing stay as spelled, so a file
/// that is created gets the name as the program formed it.
std::string ResolveDosPath(std::string_view name);

/// The folder part of `path`, with its closing "/" ("" for a bare name).
std::string FolderOf(const std::string& path);

}  // namespace common
