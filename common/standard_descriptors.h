// SPDX-License-Identifier: MIT
// Descriptors 0, 1 and 2 kept for the standard streams: a program started
// with one of them closed must not let the next file it opens (or a dup)
// take that number, or the screen would go into that file.
#pragma once

namespace common {

/// Puts on every closed descriptor among 0, 1 and 2 an open one that fails
/// every use as a closed one does: /dev/null opened for writing only in
/// place of standard input, for reading only in place of standard output
/// and error, so that a read or write gives EBADF. When even that cannot be
/// opened, the program ends with kRunErrorExitStatus. Call it first in main.
void GuardStandardDescriptors();

}  // namespace common
