// SPDX-License-Identifier: MIT
// The I/O that umsetzen cannot do without, and nothing else: the source read
// twice from its start, in the buffer size of the programs' reader, and as
// many bytes as the compiled grammar holds written, in the buffer size of
// their writer, into a new file beside the target, which is synced and
// renamed over the target, the folder synced after it. run.sh times umsetzen
// against it.
//
//   umsetzen_io_floor SOURCE TARGET BYTES
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kBufferSize = 1 << 16;

[[noreturn]] void Fail(const char* what, const std::string& name) {
  std::fprintf(stderr, "%s %s: %s\n", what, name.c_str(), std::strerror(errno));
  std::exit(1);
}

// Reads the whole file once, from its start.
void ReadOnce(const char* name, std::vector<char>& buffer) {
  const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("open", name);
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail("read", name);
    if (n == 0) break;
  }
  ::close(fd);
}

// The folder part of `path`, with its "/", or "" for a bare name.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Writes `bytes` bytes into a new file beside `target`, syncs it, renames
// it over `target` and syncs the folder.
void ReplaceWith(const std::string& target, unsigned long long bytes, const std::vector<char>& buffer) {
  std::string path = FolderOf(target) + "floorXXXXXX.TMP";
  const int fd = ::mkostemps(path.data(), /*suffixlen=*/4, O_CLOEXEC);
  if (fd < 0) Fail("create", path);
  while (bytes > 0) {
    const size_t n = bytes < buffer.size() ? static_cast<size_t>(bytes) : buffer.size();
    const ssize_t written = ::write(fd, buffer.data(), n);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) Fail("write", path);
    bytes -= static_cast<unsigned long long>(written);
  }
  if (::fsync(fd) != 0) Fail("fsync", path);
  if (::close(fd) != 0) Fail("close", path);
  if (::rename(path.c_str(), target.c_str()) != 0) Fail("rename", path);
  const std::string folder = FolderOf(target).empty() ? "." : FolderOf(target);
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) Fail("open", folder);
  if (::fsync(dir) != 0 && errno != EINVAL) Fail("fsync", folder);
  ::close(dir);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s SOURCE TARGET BYTES\n", argv[0]);
    return 2;
  }
  std::vector<char> buffer(kBufferSize);
  ReadOnce(argv[1], buffer);
  ReadOnce(argv[1], buffer);
  std::memset(buffer.data(), ' ', buffer.size());
  ReplaceWith(argv[2], std::strtoull(argv[3], nullptr, 10), buffer);
  return 0;
}
