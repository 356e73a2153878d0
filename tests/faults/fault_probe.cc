// SPDX-License-Identifier: MIT
// A small program for testing the fault library itself: it makes a fixed
// series of calls and reports each result on standard error, one line each:
// the call, its result and, when it failed, the error's number.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

void Report(const char* call, long result) {
  char line[80];
  int len = result < 0 ? std::snprintf(line, sizeof line, "%s %ld %d\n", call, result, errno)
                       : std::snprintf(line, sizeof line, "%s %ld\n", call, result);
  ssize_t ignored = write(2, line, static_cast<size_t>(len));
  (void)ignored;
}

}  // namespace

int main() {
  int fd = open("a", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Report("write", write(fd, "abc", 3));
  Report("write", write(fd, "defg", 4));
  Report("write", write(fd, "h", 1));
  int closed = close(fd);
  Report("close", closed);
  Report("closed-fd-gone", fcntl(fd, F_GETFD) < 0 && errno == EBADF ? 1 : 0);
  fd = open("a", O_RDONLY);
  char buf[16];
  Report("read", read(fd, buf, 4));
  Report("read", read(fd, buf, sizeof buf));
  Report("close", close(fd));
  Report("rename", rename("a", "b"));
  Report("unlink", unlink("b"));
  Report("stdout", write(1, "out\n", 4));
  Report("stdin", read(0, buf, sizeof buf));
  return 0;
}
