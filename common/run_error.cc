// SPDX-License-Identifier: MIT
#include "common/run_error.h"

#include <cstring>
#include <utility>

namespace common {

// Throws a failure as one value and turns such a value into a report line, with the system's error
// text unless the number is 0.
void ThrowRunError(std::string what, std::string file, int error) {
  throw RunError{std::move(what), std::move(file), error};
}

std::string FormatRunError(const std::string& program, const RunError& e) {
  std::string line = program + ": " + e.what + " von " + e.file + " fehlgeschlagen";
  if (e.error != 0) {
    line += ": ";
    line += std::strerror(e.error);
  }
  return line;
}

}  // namespace common
