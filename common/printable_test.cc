// SPDX-License-Identifier: MIT
#include "common/printable.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace common {
namespace {

// Checks the escaping by a table and the writing by pointing standard error at another descriptor.
// A pipe shows the bytes that arrive, and /dev/full makes the write fail.
TEST(Printable, ShowsControlBytesInOctalAndKeepsTheRest) {
  struct Case {
    std::string_view in, out;
  };
  // The row with a zero byte gives its length, 3, since a view made from the bare literal would
  // end at that byte.
  const Case cases[] = {
      {"NAME.GRA", "NAME.GRA"},
      {"\033]0;pwned\007.GRA", "\\033]0;pwned\\007.GRA"},
      {std::string_view("a\0b", 3), "a\\000b"},
      {"\x1f\x7f\x80\xe4 ~", "\\037\\177\x80\xe4 ~"},
      {"\r\n", "\\015\\012"},
  };
  for (const Case& c : cases) EXPECT_EQ(Printable(c.in), c.out) << c.out;
}

// Standard error pointed at `fd` while `write` runs; what it returned.
bool WithStderrOn(int fd, std::string_view line) {
  // The duplicate keeps the real standard error open while its number is lent out.
  const int saved = dup(STDERR_FILENO);
  dup2(fd, STDERR_FILENO);
  const bool written = WriteStderrLine(line);
  dup2(saved, STDERR_FILENO);
  close(saved);
  return written;
}

TEST(WriteStderrLine, WritesThePrintableLineAndTellsOfAFailure) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_TRUE(WithStderrOn(fds[1], "silben: \033[2J"));
  // With the last write end closed, the read loop below meets the end instead of blocking.
  close(fds[1]);
  std::string shown;
  char buf[64];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) shown.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  EXPECT_EQ(shown, "silben: \\033[2J\n");

  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  EXPECT_FALSE(WithStderrOn(full, "x"));
  close(full);
}

}  // namespace
}  // namespace common
