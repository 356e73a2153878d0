// SPDX-License-Identifier: MIT
// A library for LD_PRELOAD that holds a program up right after its first
// rename (rename or renameat) has worked: it creates HOLD_DIR/held, then waits until
// HOLD_DIR/go exists (for at most a minute). The tests run silben under it
// to do things between its backup and the rename of its new grammar into
// place.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <string>

namespace {

bool g_held = false;

void Hold() {
  const char* dir = getenv("HOLD_DIR");
  if (dir == nullptr) return;
  const std::string held = std::string(dir) + "/held";
  const std::string go = std::string(dir) + "/go";
  const int fd = open(held.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0) close(fd);
  const struct timespec pause = {0, 5L * 1000 * 1000};
  for (int i = 0; i < 12000 && access(go.c_str(), F_OK) != 0; ++i) nanosleep(&pause, nullptr);
}

}  // namespace

extern "C" int renameat(int from_folder, const char* from, int to_folder, const char* to) {
  using RenameatFn = int (*)(int, const char*, int, const char*);
  static RenameatFn real = reinterpret_cast<RenameatFn>(dlsym(RTLD_NEXT, "renameat"));
  const int result = real(from_folder, from, to_folder, to);
  if (result == 0 && !g_held) {
    g_held = true;
    Hold();
  }
  return result;
}

extern "C" int rename(const char* from, const char* to) {
  using RenameFn = int (*)(const char*, const char*);
  static RenameFn real = reinterpret_cast<RenameFn>(dlsym(RTLD_NEXT, "rename"));
  const int result = real(from, to);
  if (result == 0 && !g_held) {
    g_held = true;
    Hold();
  }
  return result;
}
