// SPDX-License-Identifier: MIT
#include "common/filesystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "common/charset.h"
#include "common/fatal_signals.h"
#include "common/printable.h"
#include "common/run_error.h"

namespace common {

/// A name walked to the file it leads to: the folder that holds the file,
/// held open, and the file's name there (no link), or why the walk failed.
struct Place {
  Place() = default;
  Place(const Place&) = delete;
  Place& operator=(const Place&) = delete;
  ~Place() {
    if (lock >= 0) ::close(lock);
    if (folder >= 0) ::close(folder);
  }

  /// The folder, opened for reading (so that it can be synced), or only
  /// as a place (O_PATH) when it cannot be read; -1 when the walk failed.
  int folder = -1;
  /// The file's name in `folder`.
  std::string leaf;
  /// The errno value of a failed walk, 0 when it succeeded.
  int error = 0;
  /// The path as the program shows it.
  std::string shown;
  /// The descriptor that holds the lock of the runs replacing the file, -1
  /// for none.
  int lock = -1;
  /// True while a TargetLock stands for this file: a new file put in place
  /// then keeps the lock.
  bool holding = false;
};

namespace {

// The most symbolic links a walk follows, as the system does.
constexpr int kMaxLinks = 40;

// Says `notice` through `hook`, or on standard error without one.
void Say(const NoticeHook& hook, const FileNotice& notice) {
  if (hook) hook(notice);
  else WriteStderrLine(notice.line);
}

FileInfo InfoOf(const struct stat& st) {
  FileInfo info;
  info.device = static_cast<uint64_t>(st.st_dev);
  info.inode = static_cast<uint64_t>(st.st_ino);
  info.permissions = static_cast<unsigned>(st.st_mode) & 0777u;
  info.regular = S_ISREG(st.st_mode);
  return info;
}

bool SameInode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Closes a descriptor whose close has nothing to report: a folder, a file
// opened only for reading or only for its lock.
void CloseQuietly(int fd) {
  if (fd >= 0) ::close(fd);
}

// The one entry of the folder `dir` that equals `component` without regard
// to case, or `component` itself when there is none or more than one.
std::string MatchInFolder(int dir, const std::string& component) {
  const int fd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return component;
  DIR* entries = ::fdopendir(fd);
  if (entries == nullptr) {
    ::close(fd);
    return component;
  }
  std::string found;
  int matches = 0;
  while (struct dirent* entry = ::readdir(entries)) {
    const std::string_view entry_name(entry->d_name);
    if (EqualIgnoringAsciiCase(entry_name, component)) {
      if (++matches > 1) break;
      found = entry_name;
    }
  }
  ::closedir(entries);
  return matches == 1 ? found : component;
}

// The kernel's rule for links in sticky folders that everyone may write
// (protected_symlinks), whatever the system's setting: such a link is
// followed only when it belongs to the running user or to the folder's
// owner.
bool MayFollow(int dir, const struct stat& link) {
  struct stat folder;
  if (::fstat(dir, &folder) != 0) return false;
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// What the link opened as `link` says; false when it cannot be read.
bool ReadLink(int link, std::string& target) {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t n = ::readlinkat(link, "", buffer.data(), buffer.size());
    if (n < 0) return false;
    if (static_cast<size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<size_t>(n));
      target = std::move(buffer);
      return !target.empty();
    }
    buffer.resize(buffer.size() * 2);
  }
}

// One component still to walk; `named` when it is part of the name the
// program was given (and not of a link's target), so that it is shown.
struct Step {
  std::string component;
  bool named;
};

// Puts the components of `path` on `steps`, the first on top.
void PushComponents(const std::string& path, bool named, std::vector<Step>& steps) {
  std::vector<Step> in_order;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    in_order.push_back({path.substr(start, slash - start), named});
    start = slash + 1;
  }
  steps.insert(steps.end(), in_order.rbegin(), in_order.rend());
}

// Walks `name` (with "/" between folders) to the file it leads to.
std::shared_ptr<Place> Walk(const std::string& name) {
  auto place = std::make_shared<Place>();
  const bool absolute = !name.empty() && name[0] == '/';
  place->shown = absolute ? "/" : "";
  int dir = ::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    place->error = errno;
    return place;
  }
  std::vector<Step> steps;
  PushComponents(absolute ? name.substr(1) : name, true, steps);
  int links = 0;
  const auto fail = [&](int error) {
    CloseQuietly(dir);
    place->error = error;
    return place;
  };
  while (!steps.empty()) {
    Step step = std::move(steps.back());
    steps.pop_back();
    const bool last = steps.empty();
    const auto show = [&](const std::string& as) {
      if (step.named) place->shown += last ? as : as + "/";
    };
    if (step.component.empty() || step.component == ".") {
      if (last) return fail(step.component.empty() ? EISDIR : EINVAL);
      show(step.component);
      continue;
    }
    int fd = ::openat(dir, step.component.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && step.component != "..") {
      // Not as spelled: the DOS lookup, once, in the folder the walk holds.
      std::string found = MatchInFolder(dir, step.component);
      if (found != step.component) {
        step.component = std::move(found);
        fd = ::openat(dir, step.component.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
      } else {
        errno = ENOENT;
      }
    }
    if (fd < 0) {
      // A file that does not exist yet is made under the name as spelled.
      if (errno != ENOENT || !last) return fail(errno);
      show(step.component);
      place->leaf = step.component;
      break;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
      const int error = errno;
      ::close(fd);
      return fail(error);
    }
    show(step.component);
    if (S_ISLNK(st.st_mode)) {
      std::string target;
      const bool allowed = ++links <= kMaxLinks && MayFollow(dir, st);
      const bool read = allowed && ReadLink(fd, target);
      const int error = links > kMaxLinks ? ELOOP : !allowed ? EACCES : ENOENT;
      ::close(fd);
      if (!read) return fail(error);
      if (target[0] == '/') {
        ::close(dir);
        dir = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0) return fail(errno);
      }
      PushComponents(target[0] == '/' ? target.substr(1) : target, false, steps);
      continue;
    }
    if (last) {
      ::close(fd);
      place->leaf = step.component;
      break;
    }
    if (!S_ISDIR(st.st_mode)) {
      ::close(fd);
      return fail(ENOTDIR);
    }
    ::close(dir);
    dir = fd;
  }
  // Opened for reading where it can be, so that it can be synced.
  const int readable = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (readable >= 0) {
    ::close(dir);
    dir = readable;
  }
  place->folder = dir;
  return place;
}

// The new files that an ending signal removes: each a folder and a name in
// it, or an empty name. Changed only with the signals blocked. Two at a
// time: the new file and the new backup of silben.
struct WatchedFile {
  int folder;
  char name[256];
};
constexpr int kNewFileSlots = 2;
WatchedFile g_new_files[kNewFileSlots];

void RemoveNewFiles() {
  for (const WatchedFile& file : g_new_files)
    if (file.name[0] != '\0') ::unlinkat(file.folder, file.name, 0);
}

// Makes the new file known to the signal handler; false when every slot is
// taken. Call with the signals blocked.
bool WatchNewFile(int folder, const std::string& name) {
  if (name.size() >= sizeof g_new_files[0].name) return false;
  for (WatchedFile& slot : g_new_files) {
    if (slot.name[0] == '\0') {
      slot.folder = folder;
      std::memcpy(slot.name, name.c_str(), name.size() + 1);
      return true;
    }
  }
  return false;
}

// Forgets the new file; call with the signals blocked.
void ForgetNewFile(int folder, const std::string& name) {
  for (WatchedFile& slot : g_new_files)
    if (slot.folder == folder && name == slot.name) slot.name[0] = '\0';
}

// Removes the new file, which an ending signal then no longer does.
void RemoveNewFileNow(int folder, const std::string& name) {
  SignalBlock block;
  ::unlinkat(folder, name.c_str(), 0);
  ForgetNewFile(folder, name);
}

// Takes the write lock on the whole of `fd` without waiting; false when
// another holds it (or the file system has no such locks).
bool TryLock(int fd) {
  struct flock whole = {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &whole) == 0;
}

// Removes `name` from `folder` when it is what a killed run left: a regular
// file of the running user whose lock nobody holds. True when it is gone.
bool RemoveIfLeftover(int folder, const std::string& name) {
  const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st, now;
  bool removed = false;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && TryLock(fd) &&
      ::fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && SameInode(st, now)) {
    removed = ::unlinkat(folder, name.c_str(), 0) == 0;
  }
  ::close(fd);
  return removed;
}

// Removes the leftovers under the first names that new files of `program`
// beside `leaf` get: up to the eighth, and on while they exist. A run
// takes the first free name, so a killed run's file is among them; no
// folder is read for it.
void RemoveLeftovers(int folder, const std::string& leaf, const std::string& program) {
  constexpr int kAlwaysLooked = 8;
  for (int k = 1;; ++k) {
    const std::string name = NewFileName(leaf, program, k);
    struct stat st;
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (k >= kAlwaysLooked) return;
      continue;
    }
    RemoveIfLeftover(folder, name);
  }
}

// Gives the unnamed new file `fd` the first free name of a new file of
// `program` beside `leaf` in `folder`, watched by the signal handler; 0 or
// the errno value. Call with the signals blocked.
int NameNewFile(int fd, int folder, const std::string& leaf, const std::string& program, std::string& name) {
  for (int k = 1; k < 1000; ++k) {
    name = NewFileName(leaf, program, k);
    if (!WatchNewFile(folder, name)) return EAGAIN;
    // Without the privilege that the first form needs, the second links
    // the file through its descriptor's entry in /proc.
    int result = ::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH);
    if (result != 0 && (errno == ENOENT || errno == EPERM)) {
      char proc[64];
      std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
      result = ::linkat(AT_FDCWD, proc, folder, name.c_str(), AT_SYMLINK_FOLLOW);
    }
    if (result == 0) return 0;
    const int error = errno;
    ForgetNewFile(folder, name);
    if (error != EEXIST) return error;
    if (RemoveIfLeftover(folder, name)) --k;
  }
  name.clear();
  return EEXIST;
}

// Makes the folder's entries durable. A folder that the walk could not open
// for reading (EBADF) or that refuses to be synced (EACCES) gives a warning;
// file systems that cannot sync a folder (EINVAL) keep their entries
// without it. Any other failure (EIO) means the rename may not survive a
// crash: the run stops with the run-time error.
void SyncFolder(int folder, const std::string& target, const std::string& program, const NoticeHook& notices) {
  if (::fsync(folder) == 0) return;
  const int error = errno;
  if (error == EINVAL) return;
  if (error == EBADF || error == EACCES) {
    Say(notices, {FileNotice::Kind::kFolderNotSynced, target,
                  program + ": Ordner von " + target + " nicht gesichert: " + std::strerror(error)});
    return;
  }
  const std::string name = FolderOf(target);
  ThrowRunError("Sichern", name.empty() ? "." : name, error);
}

// Writes all of `data` to `fd`; 0 or the errno value.
int WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

// Copies the file open as `in` into the open file `to` and syncs it; 0 or
// the errno value.
int CopyInto(int in, int to) {
  std::vector<char> buffer(size_t{1} << 16);
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    if (const int error = WriteAll(to, buffer.data(), static_cast<size_t>(n)); error != 0) return error;
  }
  return ::fsync(to) == 0 ? 0 : errno;
}

// Gives the new file `fd` what it keeps of the old file `old`: its owner
// and group where the run may set them, and its permission bits, never
// setuid, setgid or sticky. 0 or the errno value.
int TakeOver(int fd, const struct stat& old) {
  if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
    // Root can give the file to its owner; another user at most to a group
    // of theirs. Otherwise it stays the running user's.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      const int ignored = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
      (void)ignored;
    }
  }
  return ::fchmod(fd, old.st_mode & 0777u) == 0 ? 0 : errno;
}

}  // namespace

TargetLock::TargetLock(std::shared_ptr<Place> place) : place_(std::move(place)) {
  if (place_) place_->holding = true;
}

TargetLock& TargetLock::operator=(TargetLock&& other) noexcept {
  if (this != &other) {
    Release();
    place_ = std::move(other.place_);
  }
  return *this;
}

TargetLock::~TargetLock() { Release(); }

void TargetLock::Release() {
  if (!place_) return;
  place_->holding = false;
  CloseQuietly(std::exchange(place_->lock, -1));
  place_.reset();
}

bool TargetLock::held() const { return place_ && place_->lock >= 0; }

Replacement::Replacement(FileSystem* owner, std::string path, std::string target, Writer writer,
                         int fd)
    : owner_(owner), path_(std::move(path)), target_(std::move(target)), writer_(std::move(writer)),
      fd_(fd) {}

Replacement::Replacement(Replacement&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)), path_(std::move(other.path_)),
      target_(std::move(other.target_)), writer_(std::move(other.writer_)),
      fd_(std::exchange(other.fd_, -1)), place_(std::move(other.place_)), name_(std::move(other.name_)) {}

Replacement::~Replacement() {
  if (owner_ != nullptr) owner_->Discard(*this);
  if (fd_ >= 0) ::close(fd_);
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NewFileName(const std::string& target_name, const std::string& program, int k) {
  std::string name = target_name;
  const std::string tail = "." + program + "-" + std::to_string(k) + ".TMP";
  // A name component holds at most 255 bytes.
  constexpr size_t kMaxComponent = 255;
  if (name.size() + tail.size() > kMaxComponent) name.resize(kMaxComponent - std::min(tail.size(), kMaxComponent));
  return name + tail;
}

PosixFileSystem::PosixFileSystem(std::string program) : program_(std::move(program)) {}

PosixFileSystem::~PosixFileSystem() = default;

std::string PosixFileSystem::Resolve(const std::string& name) {
  if (auto known = resolved_.find(name); known != resolved_.end()) return known->second;
  std::string spelled = name;
  for (char& c : spelled)
    if (c == '\\') c = '/';
  std::shared_ptr<Place> place = Walk(spelled);
  // A walk that failed shows the name as given.
  std::string path = place->error == 0 ? place->shown : spelled;
  place->shown = path;
  places_.emplace(path, std::move(place));
  resolved_.emplace(name, path);
  return path;
}

std::shared_ptr<Place> PosixFileSystem::PlaceOf(const std::string& path) {
  if (auto known = places_.find(path); known != places_.end()) return known->second;
  std::shared_ptr<Place> place = Walk(path);
  place->shown = path;
  places_.emplace(path, place);
  return place;
}

Result<Reader> PosixFileSystem::OpenRead(const std::string& path, FileInfo* info) {
  // Opened without blocking, so that a FIFO without a writer or a device
  // does not hold the run up before it is found not to be a plain file.
  constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd;
  if (auto known = places_.find(path); known != places_.end()) {
    const Place& place = *known->second;
    if (place.error != 0) return Result<Reader>::Failure(place.error);
    fd = ::openat(place.folder, place.leaf.c_str(), kFlags | O_NOFOLLOW);
  } else {
    fd = ::open(path.c_str(), kFlags);
  }
  if (fd < 0) return Result<Reader>::Failure(errno);
  struct stat st;
  int error = 0;
  if (::fstat(fd, &st) != 0) {
    error = errno;
  } else if (!S_ISREG(st.st_mode)) {
    error = EINVAL;
  } else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    error = errno;
  }
  if (error != 0) {
    ::close(fd);
    return Result<Reader>::Failure(error);
  }
  if (info != nullptr) *info = InfoOf(st);
  return Reader::FromFd(fd, path);
}

Result<FileInfo> PosixFileSystem::Inspect(const std::string& path) {
  struct stat st;
  if (auto known = places_.find(path); known != places_.end()) {
    const Place& place = *known->second;
    if (place.error != 0) return Result<FileInfo>::Failure(place.error);
    if (::fstatat(place.folder, place.leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
      return Result<FileInfo>::Failure(errno);
    return InfoOf(st);
  }
  if (::stat(path.c_str(), &st) != 0) return Result<FileInfo>::Failure(errno);
  return InfoOf(st);
}

Result<Writer> PosixFileSystem::OpenDevice(const std::string& path) {
  // A FIFO that nobody reads, or a device that is busy, fails here instead
  // of holding the run up.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Result<Writer>::Failure(errno);
  if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    const int error = errno;
    ::close(fd);
    return Result<Writer>::Failure(error);
  }
  return Writer::ToFd(fd, path, /*owns_fd=*/true);
}

TargetLock PosixFileSystem::LockTarget(const std::string& target) {
  std::shared_ptr<Place> place = PlaceOf(target);
  TargetLock lock(place);
  if (place->error != 0) return lock;
  bool said = false;
  for (;;) {
    struct stat st;
    // Nothing to lock yet, or nothing that could be replaced: a device is
    // never opened for writing here.
    if (::fstatat(place->folder, place->leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
      return lock;
    // Only a run that may write the file can hold its lock.
    const int fd = ::openat(place->folder, place->leaf.c_str(),
                            O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return lock;
    if (!TryLock(fd)) {
      if (errno != EAGAIN && errno != EACCES) {
        ::close(fd);
        return lock;
      }
      if (!said)
        Say(notices_, {FileNotice::Kind::kWaitsForOtherRun, target,
                       program_ + ": wartet auf einen anderen Lauf, der " + target + " ersetzt"});
      said = true;
      struct flock whole = {};
      whole.l_type = F_WRLCK;
      whole.l_whence = SEEK_SET;
      int result;
      do {
        result = ::fcntl(fd, F_OFD_SETLKW, &whole);
      } while (result != 0 && errno == EINTR);
      if (result != 0) {
        ::close(fd);
        return lock;
      }
    }
    // The run before may have put a new file in place meanwhile: the lock
    // counts only on the file that the name holds now.
    struct stat locked, now;
    if (::fstat(fd, &locked) == 0 &&
        ::fstatat(place->folder, place->leaf.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && SameInode(locked, now)) {
      CloseQuietly(std::exchange(place->lock, fd));
      return lock;
    }
    ::close(fd);
  }
}

int PosixFileSystem::CreateNewFile(const Place& place, std::string& name) {
  name.clear();
  if (!AddSignalCleanup(RemoveNewFiles)) {
    errno = EAGAIN;
    return -1;
  }
  // A file without a name, where the file system makes them: a run killed
  // while it writes leaves nothing. Only where it can be named later: a
  // user that the kernel does not let link a descriptor names it through
  // /proc (NameNewFile), which a chroot or a container may lack; the file
  // would be written whole and then not be put in place.
  const bool nameable = ::access("/proc/self/fd", X_OK) == 0;
  int fd = nameable ? ::openat(place.folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666) : -1;
  if (!nameable) errno = EOPNOTSUPP;
  if (fd >= 0) {
    if (TryLock(fd)) return fd;
    ::close(fd);
  } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    return -1;
  }
  for (int k = 1; k < 1000; ++k) {
    name = NewFileName(place.leaf, program_, k);
    SignalBlock block;
    if (!WatchNewFile(place.folder, name)) {
      errno = EAGAIN;
      return -1;
    }
    fd = ::openat(place.folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      const int error = errno;
      ForgetNewFile(place.folder, name);
      if (error != EEXIST) {
        errno = error;
        return -1;
      }
      if (RemoveIfLeftover(place.folder, name)) --k;
      continue;
    }
    // Another run may have taken the file for a leftover before it was
    // locked; then it is not under its name any more.
    struct stat mine, now;
    if (TryLock(fd) && ::fstat(fd, &mine) == 0 &&
        ::fstatat(place.folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && SameInode(mine, now))
      return fd;
    ::close(fd);
    ForgetNewFile(place.folder, name);
  }
  name.clear();
  errno = EEXIST;
  return -1;
}

Result<Replacement> PosixFileSystem::BeginReplace(const std::string& target, OldFile old,
                                                  const std::string& like) {
  std::shared_ptr<Place> place = PlaceOf(target);
  if (place->error != 0) return Result<Replacement>::Failure(place->error);
  struct stat st;
  const bool exists = ::fstatat(place->folder, place->leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (exists) {
    if (!S_ISREG(st.st_mode)) return Result<Replacement>::Failure(EINVAL);
    // As the user's own rights stand: root keeps root's.
    if (old == OldFile::kOverwritten && ::faccessat(place->folder, place->leaf.c_str(), W_OK, AT_EACCESS) != 0)
      return Result<Replacement>::Failure(errno);
  } else if (errno != ENOENT) {
    return Result<Replacement>::Failure(errno);
  }
  // What the new file keeps: the old file's bits and owner, or those of
  // `like` when given.
  bool keeps = exists;
  if (!like.empty()) {
    const std::shared_ptr<Place> model = PlaceOf(like);
    keeps = model->error == 0 && ::fstatat(model->folder, model->leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode);
  }
  RemoveLeftovers(place->folder, place->leaf, program_);
  std::string name;
  const int fd = CreateNewFile(*place, name);
  if (fd < 0) return Result<Replacement>::Failure(errno);
  if (keeps) {
    if (const int error = TakeOver(fd, st); error != 0) {
      ::close(fd);
      if (!name.empty()) RemoveNewFileNow(place->folder, name);
      return Result<Replacement>::Failure(error);
    }
  }
  // Messages name the file it becomes.
  Writer writer = Writer::ToFd(fd, target, /*owns_fd=*/false);
  Replacement file(this, target, target, std::move(writer), fd);
  file.place_ = std::move(place);
  file.name_ = std::move(name);
  return file;
}

void PosixFileSystem::Finish(Replacement& file) {
  file.writer_.Flush();
  if (::fsync(file.fd_) != 0) ThrowRunError("Sichern", file.path_, errno);
  // A second descriptor of the same open file keeps the new file's lock;
  // the one written through is closed, so that a failing close is seen.
  const int keep = ::fcntl(file.fd_, F_DUPFD_CLOEXEC, 3);
  if (keep < 0) ThrowRunError("Sichern", file.path_, errno);
  if (::close(std::exchange(file.fd_, keep)) != 0 && errno != EINTR) ThrowRunError("Schliessen", file.path_, errno);
}

int PosixFileSystem::KeepBackup(const std::string& target, const std::string& backup) {
  const std::shared_ptr<Place> from = PlaceOf(target);
  const std::shared_ptr<Place> to = PlaceOf(backup);
  if (from->error != 0) return from->error;
  if (to->error != 0) return to->error;
  if (!AddSignalCleanup(RemoveNewFiles)) return EAGAIN;
  RemoveLeftovers(to->folder, to->leaf, program_);
  // A second name of the file, made under a new name beside the backup and
  // renamed over it in one step.
  std::string name;
  int error = EEXIST;
  int copy = -1;
  {
    SignalBlock block;
    for (int k = 1; k < 1000 && error == EEXIST; ++k) {
      name = NewFileName(to->leaf, program_, k);
      if (!WatchNewFile(to->folder, name)) return EAGAIN;
      error = ::linkat(from->folder, from->leaf.c_str(), to->folder, name.c_str(), 0) == 0 ? 0 : errno;
      if (error != 0) ForgetNewFile(to->folder, name);
      if (error == EEXIST && RemoveIfLeftover(to->folder, name)) --k;
    }
  }
  if (error == EPERM || error == EOPNOTSUPP || error == EMLINK || error == EXDEV) {
    // The file system gives no second name here: a synced copy instead.
    copy = CreateNewFile(*to, name);
    if (copy < 0) return errno;
    const int in = ::openat(from->folder, from->leaf.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    struct stat st;
    if (in < 0) {
      error = errno;
    } else if (::fstat(in, &st) != 0) {
      error = errno;
    } else {
      error = CopyInto(in, copy);
      if (error == 0) error = TakeOver(copy, st);
    }
    CloseQuietly(in);
    if (error == 0 && name.empty()) {
      SignalBlock block;
      error = NameNewFile(copy, to->folder, to->leaf, program_, name);
    }
    if (error != 0) {
      ::close(copy);
      if (!name.empty()) RemoveNewFileNow(to->folder, name);
      return error;
    }
  } else if (error != 0) {
    return error;
  }
  {
    SignalBlock block;
    if (::renameat(to->folder, name.c_str(), to->folder, to->leaf.c_str()) != 0) {
      error = errno;
      ::unlinkat(to->folder, name.c_str(), 0);
    }
    ForgetNewFile(to->folder, name);
  }
  CloseQuietly(copy);
  if (error != 0) return error;
  // The backup's name is made durable here when it is in another folder
  // than the grammar (a link); otherwise the grammar's rename syncs it.
  struct stat a, b;
  if (::fstat(from->folder, &a) != 0 || ::fstat(to->folder, &b) != 0 || !SameInode(a, b))
    SyncFolder(to->folder, backup, program_, notices_);
  return 0;
}

int PosixFileSystem::PutInPlace(Replacement& file) {
  Place& place = *file.place_;
  {
    SignalBlock block;
    if (file.name_.empty()) {
      if (const int error = NameNewFile(file.fd_, place.folder, place.leaf, program_, file.name_); error != 0)
        return error;
    }
    if (::renameat(place.folder, file.name_.c_str(), place.folder, place.leaf.c_str()) != 0) return errno;
    ForgetNewFile(place.folder, file.name_);
    file.owner_ = nullptr;
    // The new file's lock is the lock of the name now.
    if (place.holding) {
      CloseQuietly(std::exchange(place.lock, std::exchange(file.fd_, -1)));
    } else {
      CloseQuietly(std::exchange(file.fd_, -1));
    }
  }
  // The file is complete and in place; only its name may not yet be
  // durable.
  SyncFolder(place.folder, file.target_, program_, notices_);
  return 0;
}

void PosixFileSystem::Discard(Replacement& file) {
  CloseQuietly(std::exchange(file.fd_, -1));
  if (file.owner_ == nullptr) return;
  file.owner_ = nullptr;
  if (!file.name_.empty()) RemoveNewFileNow(file.place_->folder, file.name_);
}

}  // namespace common
