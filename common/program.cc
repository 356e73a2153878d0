// SPDX-License-Identifier: MIT
#include "common/program.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <new>
#include <string>

#include "common/printable.h"
#include "common/run_error.h"
#include "common/standard_descriptors.h"

namespace common {
namespace {

int Stop(const char* program, Writer* console, const RunError& e) {
  if (console != nullptr) {
    try {
      console->Flush();
    } catch (const RunError&) {
      // The console itself failed; the report below names the first failure.
    }
  }
  // Standard error may be gone as well; there is nowhere else to report.
  WriteStderrLine(FormatRunError(program, e));
  return kRunErrorExitStatus;
}

}  // namespace

int RunProgram(const char* program, Writer* console, const std::function<int()>& work) {
  GuardStandardDescriptors();
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    return work();
  } catch (const RunError& e) {
    return Stop(program, console, e);
  } catch (const std::bad_alloc&) {
    return Stop(program, console, RunError{"Speicheranforderung", "Arbeitsspeicher", ENOMEM});
  }
}

}  // namespace common
