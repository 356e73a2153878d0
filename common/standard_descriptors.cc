// SPDX-License-Identifier: MIT
#include "common/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/run_error.h"

namespace common {

void GuardStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lower ones are open, so open gives this one. The wrong direction
    // makes every use fail.
    int placed = ::open("/dev/null", (fd == 0 ? O_WRONLY : O_RDONLY) | O_NOCTTY);
    if (placed == fd) continue;
    if (placed >= 0) ::close(placed);
    static const char kMessage[] = "Standardkanal geschlossen; /dev/null fehlt\n";
    ssize_t ignored = ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    (void)ignored;
    ::_exit(kRunErrorExitStatus);
  }
}

}  // namespace common
