// SPDX-License-Identifier: MIT
// The I/O that replacing a grammar cannot do without, and nothing else:
// NAME.GRA opened and renamed to NAME.BAK, read through once, and as many
// bytes written to a new file beside it, which is synced and renamed to
// NAME.GRA, the folder synced after it. silben is timed against it.
//
//   silben_io_floor NAME [nosync]   "nosync" leaves out both syncs.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

int Fail(const char* what) {
  perror(what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "Aufruf: %s NAME [nosync]\n", argv[0]);
    return 2;
  }
  const std::string base = argv[1];
  const bool sync = argc < 3 || std::string(argv[2]) != "nosync";
  const int in = open((base + ".GRA").c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Fail("open");
  // The floor program ends at its first failure; the system closes what is open.
  // cppcheck-suppress resourceLeak
  if (rename((base + ".GRA").c_str(), (base + ".BAK").c_str()) != 0) return Fail("rename");
  std::string temporary = "GWXXXXXX.TMP";
  const int out = mkostemps(temporary.data(), 4, O_CLOEXEC);
  // cppcheck-suppress resourceLeak
  if (out < 0) return Fail("mkostemps");
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t n = read(in, buffer.data(), buffer.size());
    if (n < 0) return Fail("read");
    if (n == 0) break;
    if (write(out, buffer.data(), static_cast<size_t>(n)) != n) return Fail("write");
  }
  if (sync && fsync(out) != 0) return Fail("fsync");
  if (close(out) != 0 || close(in) != 0) return Fail("close");
  if (rename(temporary.c_str(), (base + ".GRA").c_str()) != 0) return Fail("rename");
  if (sync) {
    const int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || fsync(folder) != 0) return Fail("fsync");
    close(folder);
  }
  return 0;
}
