// SPDX-License-Identifier: MIT
#include "common/filesystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "common/charset.h"
#include "common/fatal_signals.h"
#include "common/run_error.h"

namespace common {
namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The one entry of `folder` that equals `component` without regard to case,
// or `component` itself when there is none or more than one.
std::string MatchInFolder(const std::string& folder, const std::string& component) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return component;
  std::string found;
  int matches = 0;
  while (struct dirent* entry = ::readdir(dir)) {
    std::string_view entry_name(entry->d_name);
    if (EqualIgnoringAsciiCase(entry_name, component)) {
      if (++matches > 1) break;
      found = entry_name;
    }
  }
  ::closedir(dir);
  return matches == 1 ? found : component;
}

FileInfo InfoOf(const struct stat& st) {
  FileInfo info;
  info.device = static_cast<uint64_t>(st.st_dev);
  info.inode = static_cast<uint64_t>(st.st_ino);
  info.permissions = static_cast<unsigned>(st.st_mode) & 0777u;
  info.regular = S_ISREG(st.st_mode);
  return info;
}

// Writes one line on standard error; there is nowhere else to report a
// failure of that.
void WarnOnStderr(const std::string& line) {
  const std::string out = line + "\n";
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::write(STDERR_FILENO, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// The new files that an ending signal removes: each a path, or an empty
// string. Changed only with the signals blocked. Two at a time: the new
// file and the new backup of silben.
constexpr int kNewFileSlots = 2;
char g_new_files[kNewFileSlots][4096];

void RemoveNewFiles() {
  for (auto& path : g_new_files)
    if (path[0] != '\0') ::unlink(path);
}

// Makes `path` known to the signal handler; false when it is too long or
// every slot is taken. Call with the signals blocked.
bool WatchNewFile(const std::string& path) {
  if (path.size() >= sizeof g_new_files[0]) return false;
  for (auto& slot : g_new_files) {
    if (slot[0] == '\0') {
      std::memcpy(slot, path.c_str(), path.size() + 1);
      return true;
    }
  }
  return false;
}

// Forgets `path`; call with the signals blocked.
void ForgetNewFile(const std::string& path) {
  for (auto& slot : g_new_files)
    if (path == slot) slot[0] = '\0';
}

// Removes the new file, which an ending signal then no longer does.
void RemoveNewFileNow(const std::string& path) {
  SignalBlock block;
  ::unlink(path.c_str());
  ForgetNewFile(path);
}

// Makes the folder's entries durable. File systems that cannot sync a
// folder (EINVAL) keep their entries without it. Returns 0 or the errno
// value of the failure.
int SyncFolder(const std::string& folder) {
  const std::string name = folder.empty() ? "." : folder;
  int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = 0;
  if (::fsync(fd) != 0 && errno != EINVAL) error = errno;
  ::close(fd);
  return error;
}

// The bits a new file gets: 0666 less the umask.
unsigned NewFilePermissions() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666u & ~static_cast<unsigned>(mask);
}

// Creates a new file beside `target` under NewFilePattern's name, watched
// by the signal handler. -1 (and errno) when none can be made.
int CreateNewFile(const std::string& target, const std::string& program, std::string& path) {
  path = FolderOf(target) + NewFilePattern(target, program, static_cast<long>(::getpid()));
  if (!AddSignalCleanup(RemoveNewFiles)) {
    errno = EAGAIN;
    return -1;
  }
  // The name is known to the signal handler from the moment the file
  // exists.
  SignalBlock block;
  if (path.size() >= sizeof g_new_files[0]) {
    errno = ENAMETOOLONG;
    return -1;
  }
  const int fd = ::mkostemps(path.data(), /*suffixlen=*/4, O_CLOEXEC);
  if (fd < 0) return -1;
  if (!WatchNewFile(path)) {
    ::close(fd);
    ::unlink(path.c_str());
    errno = EAGAIN;
    return -1;
  }
  return fd;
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

// Copies the file at `from` into the open file `to` and syncs it; 0 or the
// errno value.
int CopyInto(const std::string& from, int to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (in < 0) return errno;
  std::vector<char> buffer(size_t{1} << 16);
  int error = 0;
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    error = WriteAll(to, buffer.data(), static_cast<size_t>(n));
    if (error != 0) break;
  }
  ::close(in);
  if (error == 0 && ::fsync(to) != 0) error = errno;
  return error;
}

// Removes the leftover new files of `program` beside `target` whose run
// is gone (no process of that pid exists); a live run's files stay.
void RemoveLeftovers(const std::string& target, const std::string& program) {
  const std::string folder = FolderOf(target);
  const std::string target_name = target.substr(folder.size());
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> stale;
  while (struct dirent* entry = ::readdir(dir)) {
    const std::optional<long> pid = NewFileOwner(entry->d_name, target_name, program);
    if (!pid || *pid == static_cast<long>(::getpid())) continue;
    if (::kill(static_cast<pid_t>(*pid), 0) != 0 && errno == ESRCH) stale.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  for (const std::string& name : stale) ::unlink((folder + name).c_str());
}

}  // namespace

TargetLock& TargetLock::operator=(TargetLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

TargetLock::~TargetLock() {
  if (fd_ >= 0) ::close(fd_);
}

Replacement::Replacement(FileSystem* owner, std::string path, std::string target, Writer writer,
                         int fd)
    : owner_(owner), path_(std::move(path)), target_(std::move(target)), writer_(std::move(writer)),
      fd_(fd) {}

Replacement::Replacement(Replacement&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)), path_(std::move(other.path_)),
      target_(std::move(other.target_)), writer_(std::move(other.writer_)),
      fd_(std::exchange(other.fd_, -1)) {}

Replacement::~Replacement() {
  if (owner_ != nullptr) owner_->Discard(*this);
  if (fd_ >= 0) ::close(fd_);
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ResolveDosPath(std::string_view name) {
  std::string spelled(name);
  for (char& c : spelled)
    if (c == '\\') c = '/';
  if (spelled.empty() || Exists(spelled)) return spelled;

  std::string resolved;
  size_t start = 0;
  if (spelled[0] == '/') {
    resolved = "/";
    start = 1;
  }
  while (start <= spelled.size()) {
    size_t slash = spelled.find('/', start);
    if (slash == std::string::npos) slash = spelled.size();
    std::string component = spelled.substr(start, slash - start);
    if (!component.empty() && component != "." && component != ".." &&
        !Exists(resolved + component)) {
      std::string folder = resolved.empty() ? "." : resolved;
      component = MatchInFolder(folder, component);
    }
    resolved += component;
    if (slash < spelled.size()) resolved += '/';
    start = slash + 1;
  }
  return resolved;
}

std::string FollowLinks(const std::string& path) {
  std::string current = path;
  // As the system does, give up after 40 links.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
    if (n < 0 || static_cast<size_t>(n) >= link.size()) return path;
    link.resize(static_cast<size_t>(n));
    if (link.empty() || link[0] != '/') link.insert(0, FolderOf(current));
    current = std::move(link);
  }
  return path;
}

std::string NewFilePattern(const std::string& target, const std::string& program, long pid) {
  std::string name = target.substr(FolderOf(target).size());
  const std::string tail = "." + program + "-" + std::to_string(pid) + "-XXXXXX.TMP";
  // A name component holds at most 255 bytes.
  constexpr size_t kMaxComponent = 255;
  if (name.size() + tail.size() > kMaxComponent) name.resize(kMaxComponent - std::min(tail.size(), kMaxComponent));
  return name + tail;
}

std::optional<long> NewFileOwner(std::string_view entry, const std::string& target_name,
                                 const std::string& program) {
  // TARGET.PROGRAM-PID-XXXXXX.TMP, TARGET perhaps cut short.
  const std::string pattern = NewFilePattern(target_name, program, 0);
  const size_t prefix = pattern.rfind("." + program + "-0-");
  const std::string_view head = std::string_view(pattern).substr(0, prefix + program.size() + 2);
  if (entry.size() < head.size() + 1 + 1 + 6 + 4 || entry.substr(0, head.size()) != head) return std::nullopt;
  if (entry.substr(entry.size() - 4) != ".TMP") return std::nullopt;
  std::string_view rest = entry.substr(head.size(), entry.size() - head.size() - 4);
  const size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || rest.size() - dash - 1 != 6) return std::nullopt;
  long pid = 0;
  for (char c : rest.substr(0, dash)) {
    if (c < '0' || c > '9' || pid > 100000000) return std::nullopt;
    pid = pid * 10 + (c - '0');
  }
  return pid > 0 ? std::optional<long>(pid) : std::nullopt;
}

std::string PosixFileSystem::Resolve(const std::string& name) { return ResolveDosPath(name); }

Result<Reader> PosixFileSystem::OpenRead(const std::string& path, FileInfo* info) {
  // Opened without blocking, so that a FIFO without a writer or a device
  // does not hold the run up before it is found not to be a plain file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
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
  const std::string file = FollowLinks(target);
  for (;;) {
    struct stat st;
    // Nothing to lock yet, or nothing that could be replaced.
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return TargetLock();
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return TargetLock();
    TargetLock lock(fd);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK) return TargetLock();
      WarnOnStderr(program_ + ": wartet auf einen anderen Lauf, der " + target + " ersetzt");
      int result;
      do {
        result = ::flock(fd, LOCK_EX);
      } while (result != 0 && errno == EINTR);
      if (result != 0) return TargetLock();
    }
    // The run before may have put a new file in place meanwhile: the lock
    // counts only on the file that the name leads to now.
    struct stat locked, now;
    if (::fstat(fd, &locked) == 0 && ::stat(file.c_str(), &now) == 0 && locked.st_dev == now.st_dev &&
        locked.st_ino == now.st_ino) {
      RemoveLeftovers(file, program_);
      return lock;
    }
  }
}

Result<Replacement> PosixFileSystem::BeginReplace(const std::string& target) {
  const std::string file = FollowLinks(target);
  unsigned permissions;
  struct stat st;
  if (::stat(file.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return Result<Replacement>::Failure(EINVAL);
    permissions = static_cast<unsigned>(st.st_mode) & 07777u;
  } else if (errno == ENOENT) {
    permissions = NewFilePermissions();
  } else {
    return Result<Replacement>::Failure(errno);
  }
  std::string path;
  const int fd = CreateNewFile(file, program_, path);
  if (fd < 0) return Result<Replacement>::Failure(errno);
  if (::fchmod(fd, permissions) != 0) {
    const int error = errno;
    ::close(fd);
    RemoveNewFileNow(path);
    return Result<Replacement>::Failure(error);
  }
  Writer writer = Writer::ToFd(fd, path, /*owns_fd=*/false);
  return Replacement(this, path, file, std::move(writer), fd);
}

void PosixFileSystem::Finish(Replacement& file) {
  file.writer_.Flush();
  const int fd = std::exchange(file.fd_, -1);
  if (::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    ThrowRunError("Sichern", file.path_, error);
  }
  if (::close(fd) != 0 && errno != EINTR) ThrowRunError("Schliessen", file.path_, errno);
}

int PosixFileSystem::KeepBackup(const std::string& target, const std::string& backup) {
  const std::string file = FollowLinks(target);
  if (!AddSignalCleanup(RemoveNewFiles)) return EAGAIN;
  // New backups that killed runs of this program left (their process is
  // gone) are second names of old grammars: nothing is lost with them.
  RemoveLeftovers(backup, program_);
  // A second name of the file, made under a new name beside the backup and
  // renamed over it in one step.
  const std::string pattern = FolderOf(backup) + NewFilePattern(backup, program_, static_cast<long>(::getpid()));
  const size_t unique = pattern.size() - 10;  // the Xs
  std::string path;
  int error = EEXIST;
  for (unsigned attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    path = pattern;
    const std::string digits = std::to_string(1000000 + (attempt * 7919u + static_cast<unsigned>(::getpid())) % 900000u);
    path.replace(unique, 6, digits.substr(1));
    SignalBlock block;
    if (!WatchNewFile(path)) return ENAMETOOLONG;
    error = ::link(file.c_str(), path.c_str()) == 0 ? 0 : errno;
    if (error != 0) ForgetNewFile(path);
  }
  if (error == EPERM || error == EOPNOTSUPP || error == EMLINK || error == EXDEV) {
    // The file system has no second names: a synced copy instead.
    const int copy = CreateNewFile(backup, program_, path);
    if (copy < 0) return errno;
    error = CopyInto(file, copy);
    struct stat st;
    if (error == 0 && ::stat(file.c_str(), &st) == 0 && ::fchmod(copy, st.st_mode & 07777u) != 0) error = errno;
    if (::close(copy) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error != 0) {
      RemoveNewFileNow(path);
      return error;
    }
  } else if (error != 0) {
    return error;
  }
  SignalBlock block;
  if (::rename(path.c_str(), backup.c_str()) != 0) {
    error = errno;
    ::unlink(path.c_str());
  }
  ForgetNewFile(path);
  return error;
}

int PosixFileSystem::PutInPlace(Replacement& file) {
  {
    SignalBlock block;
    if (::rename(file.path_.c_str(), file.target_.c_str()) != 0) return errno;
    ForgetNewFile(file.path_);
    file.owner_ = nullptr;
  }
  // The file is complete and in place; only its name may not yet be
  // durable.
  const int error = SyncFolder(FolderOf(file.target_));
  if (error != 0) {
    WarnOnStderr(program_ + ": Ordner von " + file.target_ +
                 " nicht gesichert: " + std::strerror(error));
  }
  return 0;
}

void PosixFileSystem::Discard(Replacement& file) {
  if (file.fd_ >= 0) ::close(std::exchange(file.fd_, -1));
  if (file.owner_ == nullptr) return;
  file.owner_ = nullptr;
  RemoveNewFileNow(file.path_);
}

}  // namespace common
