// SPDX-License-Identifier: MIT
// What every program's main does around its work: the run-time error stop.
#pragma once

#include <functional>

#include "common/writer.h"

namespace common {

/// Runs `work` and returns its exit status. Closed standard descriptors are
/// guarded first (GuardStandardDescriptors). SIGPIPE and SIGXFSZ are
/// ignored, so that a closed pipe and a file that may grow no more (a size
/// limit) are failing writes. A RunError or exhausted memory flushes
/// what `console` (may be null) still holds, writes one line on standard
/// error naming `program`, and gives kRunErrorExitStatus.
int RunProgram(const char* program, Writer* console, const std::function<int()>& work);

}  // namespace common
