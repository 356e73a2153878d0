// SPDX-License-Identifier: MIT
#include "common/standard_descriptors.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

namespace common {
namespace {

// In a child with descriptor `closed` shut: after the guard a new open
// does not take it, and using it fails as on a closed descriptor. The
// child's exit status says which check failed.
int GuardedChild(int closed) {
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(closed);
    GuardStandardDescriptors();
    int fd = ::open("/dev/null", O_RDWR);
    if (fd <= 2) ::_exit(10);
    char c = 'x';
    ssize_t n = closed == 0 ? ::read(closed, &c, 1) : ::write(closed, &c, 1);
    if (n != -1 || errno != EBADF) ::_exit(11);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(GuardStandardDescriptors, AClosedStandardDescriptorStaysOneThatFails) {
  for (int closed : {0, 1, 2}) EXPECT_EQ(GuardedChild(closed), 0) << "descriptor " << closed;
}

}  // namespace
}  // namespace common
