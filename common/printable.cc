// SPDX-License-Identifier: MIT
#include "common/printable.h"

#include <unistd.h>

#include <cerrno>

namespace common {

// Makes text harmless to a terminal and writes it to standard error. Control bytes become octal,
// two, three and three bits at a time: ESC, 27, gives 0, 3, 3. WriteStderrLine adds its LF after
// this step, so that LF stays real.
std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte != 127) {
      out += c;
      continue;
    }
    out += '\\';
    out += static_cast<char>('0' + (byte >> 6));
    out += static_cast<char>('0' + ((byte >> 3) & 7));
    out += static_cast<char>('0' + (byte & 7));
  }
  return out;
}

bool WriteStderrLine(std::string_view line) {
  const std::string out = Printable(line) + "\n";
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::write(STDERR_FILENO, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // A write may take only part of the line.
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace common
