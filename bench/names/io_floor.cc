// SPDX-License-Identifier: MIT
// The least that a conversion of a name list must do: read the list once
// through a buffer of 64 KB as ruflist's reader does, find each line end,
// and write 18 bytes for every line through a buffer of 64 KB as its writer
// does. ruflist is timed against it.
//
// Usage: io_floor NAMEN.TXT NAMEN.NAM
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kReadSize = 1 << 16;
constexpr size_t kWriteSize = 1 << 16;
constexpr size_t kRecordSize = 18;

bool WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: io_floor LIST OUT\n");
    return 2;
  }
  int in = ::open(argv[1], O_RDONLY);
  int out = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0) {
    std::perror("io_floor");
    return 1;
  }
  std::vector<char> input(kReadSize);
  std::vector<char> output(kWriteSize);
  size_t length = 0;
  const char record[kRecordSize] = {4, 'A', 'N', 'N', 'A'};
  for (;;) {
    ssize_t n = ::read(in, input.data(), input.size());
    if (n < 0) return 1;
    if (n == 0) break;
    const char* p = input.data();
    const char* end = p + n;
    for (;;) {
      p = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
      if (p == nullptr) break;
      ++p;
      if (length + kRecordSize > output.size()) {
        if (!WriteAll(out, output.data(), length)) return 1;
        length = 0;
      }
      std::memcpy(output.data() + length, record, kRecordSize);
      length += kRecordSize;
    }
  }
  if (!WriteAll(out, output.data(), length)) return 1;
  return ::close(out) == 0 && ::close(in) == 0 ? 0 : 1;
}
