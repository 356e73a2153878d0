// SPDX-License-Identifier: MIT
// The file system as the programs see it: DOS-style names ("\" between
// folders, case not distinguished) on a POSIX file system.
//
// A program looks each name up once (Resolve) and hands the path it got to
// every later call, so that a rename or a new file of a case-twin's name
// cannot change which file a later step means. An output is never written
// in place: a new file beside it is written, synced and renamed over it
// (BeginReplace, Finish, PutInPlace), so that the old file stays whole until
// the new one is complete, and runs that replace one file take turns
// (LockTarget).
#pragma once

#include <cerrno>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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
  /// True for a regular file; false for a folder, a FIFO, a device, a
  /// socket.
  bool regular = true;
};

/// True when both describe one and the same file.
inline bool SameFile(const FileInfo& a, const FileInfo& b) {
  return a.device == b.device && a.inode == b.inode;
}

/// The result of a call that can fail: a value, or the errno value that
/// tells why there is none.
template <typename T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT(google-explicit-constructor)
  /// A failure for the reason `error` (an errno value, never 0).
  static Result Failure(int error) {
    Result r;
    r.error_ = error != 0 ? error : EIO;
    return r;
  }

  explicit operator bool() const { return value_.has_value(); }
  bool has_value() const { return value_.has_value(); }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  /// Why the call failed; 0 when it did not.
  int error() const { return error_; }
  /// The value, moved out, or nullopt.
  std::optional<T> Take() { return std::move(value_); }

 private:
  Result() = default;
  std::optional<T> value_;
  int error_ = 0;
};

class FileSystem;
struct Place;

/// The lock that the runs replacing one file share, held from before the
/// file is read until this object goes. It is an open-file-description
/// write lock on the file the name leads to, taken through a descriptor
/// opened for writing, so that only a run that may write the file can hold
/// it. Each new file is locked from the moment it exists, so the lock stays
/// on the file under the name when a new one is put in place: one run can
/// hold it across several replacements of the name. Advisory: it keeps out
/// only runs of these programs. Leaves no file behind.
class TargetLock {
 public:
  TargetLock() = default;
  explicit TargetLock(std::shared_ptr<Place> place);
  TargetLock(TargetLock&& other) noexcept = default;
  TargetLock& operator=(TargetLock&& other) noexcept;
  TargetLock(const TargetLock&) = delete;
  TargetLock& operator=(const TargetLock&) = delete;
  /// Releases the lock.
  ~TargetLock();

  /// True when a lock is held (false where the file system allows none,
  /// the file does not exist yet or the run may not write it).
  bool held() const;

 private:
  void Release();
  /// The named file whose lock this holds; null for none.
  std::shared_ptr<Place> place_;
};

/// A new file beside the file it is to replace whole. Until it is put in
/// place it is removed by Discard, by an ending signal and when this object
/// is destroyed; where the file system makes files without a name, it has
/// none until it is put in place, so that nothing is left when the run is
/// killed.
class Replacement {
 public:
  Replacement(FileSystem* owner, std::string path, std::string target, Writer writer, int fd);
  Replacement(Replacement&& other) noexcept;
  Replacement& operator=(Replacement&&) = delete;
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  /// Removes the new file unless it was put in place.
  ~Replacement();

  /// Where the new file is, as it is shown in messages.
  const std::string& path() const { return path_; }
  /// The name of the file it replaces.
  const std::string& target() const { return target_; }
  /// Writes the new file's content.
  Writer& writer() { return writer_; }

 private:
  friend class PosixFileSystem;
  friend class MemoryFileSystem;
  /// The file system that made it, which removes it; null once it is in
  /// place or removed.
  FileSystem* owner_;
  std::string path_;
  std::string target_;
  /// Writes to `fd_` without owning it, or to memory.
  Writer writer_;
  /// The open file, -1 for memory or once closed.
  int fd_;
  /// Where the file goes (the real file system only).
  std::shared_ptr<Place> place_;
  /// Its name in the target's folder; empty while it has none.
  std::string name_;
};

/// What a replacement asks of the file it replaces.
enum class OldFile {
  /// Its content is overwritten: the user must be allowed to write it.
  kOverwritten,
  /// It is kept under another name (silben's backup): only the folder
  /// decides.
  kKept,
};

/// A line that the file layer has to say itself, beside the program's own
/// messages, with what it is about.
struct FileNotice {
  enum class Kind : uint8_t {
    /// Another run replaces the same file; this one waits for its turn.
    kWaitsForOtherRun,
    /// The folder of a file put in place could not be synced.
    kFolderNotSynced,
  };
  Kind kind = Kind::kWaitsForOtherRun;
  /// The name of the file, as the run was given it.
  std::string target;
  /// The line as the programs write it, "PROGRAM: ...", without its line
  /// end.
  std::string line;
};

/// Shows a FileNotice in the program's form of its messages.
using NoticeHook = std::function<void(const FileNotice&)>;

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  /// Shows the file layer's lines through `hook` from now on; without one
  /// (the start), each is written on standard error as it is, control
  /// bytes in octal. A file system that says nothing ignores it.
  virtual void ShowNoticesWith(const NoticeHook& /*hook*/) {}

  /// The DOS name lookup of `name`: "\" becomes "/", and every component
  /// that does not exist as spelled is replaced by the one entry of its
  /// folder that equals it without regard to ASCII case, when there is
  /// exactly one (otherwise it stays as spelled, so that a file that is
  /// created gets the name as the program formed it). The result is the
  /// path that every later call about the file is given.
  virtual std::string Resolve(const std::string& name) = 0;

  /// Opens the regular file at `path` for reading, symbolic links followed,
  /// without waiting for a FIFO or a device; fills `info` when given. Fails
  /// for a missing file, one without access, and anything that is no
  /// regular file (EINVAL).
  virtual Result<Reader> OpenRead(const std::string& path, FileInfo* info = nullptr) = 0;

  /// What is at `path`, symbolic links followed.
  virtual Result<FileInfo> Inspect(const std::string& path) = 0;

  /// Opens an existing device or file at `path` for appending, without
  /// creating it and without waiting (a device that is not ready fails).
  virtual Result<Writer> OpenDevice(const std::string& path) = 0;

  /// Takes the lock of the runs that replace `target`, waiting for one
  /// that holds it (with one notice, kWaitsForOtherRun). Where no lock can be
  /// had, the returned lock holds none and the run goes on without it;
  /// once this run puts a new file in place, the lock holds that file.
  virtual TargetLock LockTarget(const std::string& target) = 0;

  /// Starts to replace `target`: a new file beside the file it names
  /// (symbolic links followed), with the permission bits (0777) of the old
  /// file and its owner and group where the run may set them, or 0666 less
  /// the umask when there is none. Fails when `target` exists and is no
  /// regular file (EINVAL), when `old` is kOverwritten and the user may not
  /// write it (EACCES), or when no new file can be made. Leftover new files
  /// of this program beside the target, from runs that were killed, are
  /// removed. Given `like`, the new file takes its bits, owner and group
  /// from that file instead of the target (0666 less the umask when it does
  /// not exist): a backup made anew gets those of the file it backs up.
  virtual Result<Replacement> BeginReplace(const std::string& target, OldFile old = OldFile::kOverwritten,
                                           const std::string& like = {}) = 0;

  /// Writes out what the new file's writer holds, makes its content
  /// durable and closes it; a failure throws RunError.
  virtual void Finish(Replacement& file) = 0;

  /// Makes `backup` a name of what `target` holds now, replacing an older
  /// backup in one step: a second name of the file where the file system
  /// has them, otherwise a synced copy. An older backup stays when it
  /// fails. Returns 0 or the errno value of the failure.
  virtual int KeepBackup(const std::string& target, const std::string& backup) = 0;

  /// Renames the finished file over its target and makes the rename
  /// durable (a folder that cannot be opened or refuses to be synced gives
  /// a warning on standard error; one whose sync fails throws RunError).
  /// Returns 0, or the errno value when the rename fails (the new file then
  /// stays until it is discarded).
  virtual int PutInPlace(Replacement& file) = 0;

  /// Closes and removes the new file; reports nothing.
  virtual void Discard(Replacement& file) = 0;
};

/// The real file system. `program` names the program in the lines it
/// writes on standard error and in the names of its new files.
///
/// A name is walked once, component by component through descriptors: the
/// DOS case lookup reads the folder it is in, symbolic links are followed
/// by the program itself (at most 40; in a sticky folder that everyone may
/// write, only a link of the running user or of the folder's owner), and
/// the folder of the file it leads to stays open. Every later call given
/// the path that Resolve returned works in that folder, so that a link or
/// folder changed meanwhile cannot change which file the run replaces.
class PosixFileSystem : public FileSystem {
 public:
  explicit PosixFileSystem(std::string program);
  ~PosixFileSystem() override;

  void ShowNoticesWith(const NoticeHook& hook) override { notices_ = hook; }
  std::string Resolve(const std::string& name) override;
  Result<Reader> OpenRead(const std::string& path, FileInfo* info = nullptr) override;
  Result<FileInfo> Inspect(const std::string& path) override;
  Result<Writer> OpenDevice(const std::string& path) override;
  TargetLock LockTarget(const std::string& target) override;
  Result<Replacement> BeginReplace(const std::string& target, OldFile old = OldFile::kOverwritten,
                                   const std::string& like = {}) override;
  void Finish(Replacement& file) override;
  int KeepBackup(const std::string& target, const std::string& backup) override;
  int PutInPlace(Replacement& file) override;
  void Discard(Replacement& file) override;

 private:
  /// The walked name for `path`: the one Resolve found, or `path` walked
  /// now.
  std::shared_ptr<Place> PlaceOf(const std::string& path);
  /// Creates a new file beside `place`'s file, locked; -1 and errno when
  /// none can be made. `name` gets its name, empty when it has none yet.
  int CreateNewFile(const Place& place, std::string& name);

  std::string program_;
  /// Where the notices go; unset, to standard error.
  NoticeHook notices_;
  /// Every name walked so far, under the path Resolve returned.
  std::map<std::string, std::shared_ptr<Place>> places_;
  /// The path Resolve returned for each name it was given.
  std::map<std::string, std::string> resolved_;
};

/// The folder part of `path`, with its closing "/" ("" for a bare name).
std::string FolderOf(const std::string& path);

/// The name of the `k`-th new file that `program` writes beside the file
/// named `target_name` before it renames it over it:
/// TARGET.PROGRAM-K.TMP, TARGET cut short so that the name fits in 255
/// bytes. A run tries k = 1, 2, ... in turn; the lock on the file, not its
/// name, tells a live run's file from what a killed run left.
std::string NewFileName(const std::string& target_name, const std::string& program, int k);

}  // namespace common
