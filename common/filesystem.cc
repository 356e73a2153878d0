// SPDX-License-Identifier: MIT
#include "common/filesystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpcaseAsciiByte(static_cast<unsigned char>(a[i])) !=
        UpcaseAsciiByte(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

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
  return info;
}

// Opens the regular file at `path`, naming it `name` in reports. Opened
// without blocking, so that a FIFO without a writer or a device does not
// hold the run up before it is found not to be a plain file.
std::optional<Reader> OpenRegular(const std::string& path, const std::string& name, FileInfo& info) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return std::nullopt;
  }
  info = InfoOf(st);
  return Reader::FromFd(fd, name);
}

// The temporary file that an ending signal removes: its path, or an empty
// string. Changed only with the signals blocked.
char g_temporary[4096];

void RemoveTemporary() {
  if (g_temporary[0] != '\0') ::unlink(g_temporary);
}

// Removes the temporary file, which an ending signal then no longer does.
void RemoveTemporaryNow() {
  SignalBlock block;
  RemoveTemporary();
  g_temporary[0] = '\0';
}

// Makes the folder's entries durable. File systems that cannot sync a
// folder (EINVAL) keep their entries without it.
void SyncFolder(const std::string& folder) {
  const std::string name = folder.empty() ? "." : folder;
  int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) ThrowRunError("Sichern", name, errno);
  if (::fsync(fd) != 0 && errno != EINVAL) {
    const int error = errno;
    ::close(fd);
    ThrowRunError("Sichern", name, error);
  }
  if (::close(fd) != 0 && errno != EINTR) ThrowRunError("Schliessen", name, errno);
}

// Temporary files are named like this, the Xs made unique at creation.
constexpr char kTemporaryPattern[] = "GWXXXXXX.TMP";
constexpr int kTemporarySuffix = 4;

}  // namespace

TemporaryFile::TemporaryFile(std::string path, Writer writer, int fd)
    : path_(std::move(path)), writer_(std::move(writer)), fd_(fd) {}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : path_(std::move(other.path_)), writer_(std::move(other.writer_)), fd_(std::exchange(other.fd_, -1)) {}

TemporaryFile::~TemporaryFile() {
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

std::optional<Reader> PosixFileSystem::OpenRead(const std::string& name) {
  FileInfo info;
  return OpenRegular(ResolveDosPath(name), name, info);
}

std::optional<Writer> PosixFileSystem::Create(const std::string& name, bool exclusive) {
  int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (exclusive ? O_EXCL : 0);
  int fd = ::open(ResolveDosPath(name).c_str(), flags, 0666);
  if (fd < 0) return std::nullopt;
  return Writer::ToFd(fd, name, /*owns_fd=*/true);
}

std::optional<Writer> PosixFileSystem::OpenAppend(const std::string& name) {
  int fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  return Writer::ToFd(fd, name, /*owns_fd=*/true);
}

bool PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  return ::rename(ResolveDosPath(from).c_str(), ResolveDosPath(to).c_str()) == 0;
}

bool PosixFileSystem::Remove(const std::string& name) {
  return ::unlink(ResolveDosPath(name).c_str()) == 0;
}

std::string PosixFileSystem::Resolve(const std::string& name) { return ResolveDosPath(name); }

std::optional<Reader> PosixFileSystem::OpenResolved(const std::string& path, FileInfo& info) {
  return OpenRegular(path, path, info);
}

std::optional<FileInfo> PosixFileSystem::Inspect(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return InfoOf(st);
}

bool PosixFileSystem::RenameResolved(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

std::optional<TemporaryFile> PosixFileSystem::CreateTemporary(const std::string& beside,
                                                              unsigned permissions) {
  std::string path = FolderOf(beside) + kTemporaryPattern;
  if (path.size() >= sizeof g_temporary) return std::nullopt;
  if (!AddSignalCleanup(RemoveTemporary)) return std::nullopt;
  int fd;
  {
    // The name is known to the signal handler from the moment the file
    // exists.
    SignalBlock block;
    fd = ::mkostemps(path.data(), kTemporarySuffix, O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::memcpy(g_temporary, path.c_str(), path.size() + 1);
  }
  if (::fchmod(fd, permissions & 0777u) != 0) {
    ::close(fd);
    RemoveTemporaryNow();
    return std::nullopt;
  }
  Writer writer = Writer::ToFd(fd, path, /*owns_fd=*/false);
  return TemporaryFile(path, std::move(writer), fd);
}

void PosixFileSystem::Finish(TemporaryFile& file) {
  file.writer_.Flush();
  const int fd = std::exchange(file.fd_, -1);
  if (::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    ThrowRunError("Sichern", file.path_, error);
  }
  if (::close(fd) != 0 && errno != EINTR) ThrowRunError("Schliessen", file.path_, errno);
}

bool PosixFileSystem::PutInPlace(TemporaryFile& file, const std::string& path) {
  {
    SignalBlock block;
    if (::rename(file.path_.c_str(), path.c_str()) != 0) return false;
    g_temporary[0] = '\0';
  }
  SyncFolder(FolderOf(path));
  return true;
}

void PosixFileSystem::Discard(TemporaryFile& file) {
  if (file.fd_ >= 0) ::close(std::exchange(file.fd_, -1));
  RemoveTemporaryNow();
}

bool PosixFileSystem::SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (::stat(ResolveDosPath(a).c_str(), &sa) != 0) return false;
  if (::stat(ResolveDosPath(b).c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace common
