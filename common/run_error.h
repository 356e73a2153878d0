// SPDX-License-Identifier: MIT
// The run-time error stop: a read, write or close that fails unexpectedly
// ends the run at once with a one-line report on standard error.
#pragma once

#include <string>

namespace common {

/// Exit status of a run that ended through the run-time error stop.
inline constexpr int kRunErrorExitStatus = 2;

/// Thrown by the file and console layers when an operation fails that the
/// programs do not expect to fail. Caught only by `RunProgram`.
struct RunError {
  /// What failed, in German in plain ASCII ("Schreiben", "Lesen", "Schliessen", ...).
  std::string what;
  /// The file or device concerned, as the program named it.
  std::string file;
  /// The system's error number (errno), 0 when there is none.
  int error = 0;
};

/// Throws a RunError.
[[noreturn]] void ThrowRunError(std::string what, std::string file, int error);

/// The one line that reports `e` on standard error, without its line end:
/// "PROGRAM: WHAT von FILE fehlgeschlagen: REASON".
std::string FormatRunError(const std::string& program, const RunError& e);

}  // namespace common
