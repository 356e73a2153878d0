// SPDX-License-Identifier: MIT
// The reads and writes that umsetzen cannot avoid, and nothing else: the
// source read twice from its start, in the buffer size of the programs'
// reader, and as many bytes written to a new target file as the compiled
// grammar holds, in the buffer size of their writer. run.sh times umsetzen
// against it.
//
//   umsetzen_io_floor SOURCE TARGET BYTES
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kBufferSize = 1 << 16;

[[noreturn]] void Fail(const char* what, const char* name) {
  std::fprintf(stderr, "%s %s: %s\n", what, name, std::strerror(errno));
  std::exit(1);
}

// Reads the whole file once, from its start.
void ReadOnce(const char* name, std::vector<char>& buffer) {
  int fd = ::open(name, O_RDONLY);
  if (fd < 0) Fail("open", name);
  for (;;) {
    ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail("read", name);
    if (n == 0) break;
  }
  ::close(fd);
}

void WriteBytes(const char* name, unsigned long long bytes, const std::vector<char>& buffer) {
  int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) Fail("create", name);
  while (bytes > 0) {
    size_t n = bytes < buffer.size() ? static_cast<size_t>(bytes) : buffer.size();
    ssize_t written = ::write(fd, buffer.data(), n);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) Fail("write", name);
    bytes -= static_cast<unsigned long long>(written);
  }
  if (::close(fd) != 0) Fail("close", name);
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
  WriteBytes(argv[2], std::strtoull(argv[3], nullptr, 10), buffer);
  return 0;
}
