#include "common/filesystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace common {
namespace {

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 'a' + 'A');
    if (x != y) return false;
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

}  // namespace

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
  // Opened without blocking, so that a FIFO without a writer or a device
  // does not hold the run up before it is found not to be a plain file.
  int fd = ::open(ResolveDosPath(name).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return std::nullopt;
  }
  return Reader::FromFd(fd, name);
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

bool PosixFileSystem::SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (::stat(ResolveDosPath(a).c_str(), &sa) != 0) return false;
  if (::stat(ResolveDosPath(b).c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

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
  files_[name] = content;
  return Writer::ToMemory(content, name, capacity_);
}

std::optional<Writer> MemoryFileSystem::OpenAppend(const std::string& name) {
  if (blocked_.count(name)) return std::nullopt;
  auto it = files_.find(name);
  if (it == files_.end()) return std::nullopt;
  return Writer::ToMemory(it->second, name, capacity_);
}

bool MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  auto it = files_.find(from);
  if (it == files_.end() || blocked_.count(to)) return false;
  auto content = it->second;
  files_.erase(it);
  files_[to] = content;
  return true;
}

bool MemoryFileSystem::Remove(const std::string& name) { return files_.erase(name) > 0; }

bool MemoryFileSystem::SameFile(const std::string& a, const std::string& b) {
  return a == b && files_.count(a) > 0;
}

void MemoryFileSystem::Set(const std::string& name, std::string content) {
  files_[name] = std::make_shared<std::string>(std::move(content));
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
