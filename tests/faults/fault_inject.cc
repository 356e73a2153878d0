// SPDX-License-Identifier: MIT
// A library for LD_PRELOAD that makes one chosen call of read, write, close,
// rename, unlink, fsync, fchmod or link fail, so that the tests can see how a program ends when
// a disk fills up or a device reports an error half-way through a run.
//
// Environment (read once, when the library is loaded):
//   FAULT_FUNC        read | write | close | rename | unlink | fsync | fchmod
//                     | link: the family of calls that is counted (rename
//                     counts rename, renameat and renameat2; unlink counts
//                     unlink, unlinkat, remove; fsync counts fsync and
//                     fdatasync; read counts read and pread; link counts
//                     link and linkat, whose trace names a file linked by
//                     its descriptor as /proc shows the descriptor).
//   FAULT_NTH         k >= 1: the k-th counted call is the faulty one;
//                     0 or unset: no call fails, the calls are only counted.
//   FAULT_ERRNO       the error of the faulty call: a name (EIO, ENOSPC,
//                     EPIPE, EBADF, EACCES, EXDEV, EINTR, EROFS, EPERM) or a
//                     number; EIO when unset.
//   FAULT_MODE        fail  (default) the call does nothing and fails;
//                     short the k-th read or write moves fewer bytes than
//                           asked (a little more than half; a call for one
//                           byte stays whole) and reports no error;
//                     full  the k-th write moves that part of its bytes,
//                           and it (when the part is empty) and every later
//                           counted write fail with FAULT_ERRNO: a disk that
//                           fills up in the middle of a write.
//   FAULT_FDS         which descriptors read, write and close count, a comma
//                     list of stdin, stdout, stderr, files (every descriptor
//                     above 2); files when unset.
//   FAULT_COUNT_FILE  a file that always holds the number of counted calls
//                     so far (first line) and, once the fault has been
//                     applied, a line "fired FUNC TARGET"; it is rewritten at
//                     every counted call, so it is right even after a crash.
//   FAULT_TRACE       a file that gets one line per call of any wrapped
//                     function, for finding out what a program really calls.
//
// Counting starts when the library's constructor runs, before main and after
// the dynamic loader has done its reads (the loader does not go through
// these symbols anyway). Calls made inside the C library itself (fclose,
// closedir, remove's own unlink) are not seen, only the program's own.

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

enum Family { kRead, kWrite, kClose, kRename, kUnlink, kFsync, kFchmod, kLink, kNoFamily };
enum Mode { kFail, kShort, kFull };

constexpr const char* kFamilyNames[] = {"read", "write", "close", "rename", "unlink", "fsync", "fchmod", "link"};

/// Bits of FAULT_FDS.
constexpr unsigned kStdin = 1, kStdout = 2, kStderr = 4, kFiles = 8;

/// The settings taken from the environment, and what has happened so far.
struct State {
  /// True once the constructor has read the settings; calls before are not counted.
  bool active = false;
  /// The family whose calls are counted.
  Family family = kNoFamily;
  /// The number of the faulty call, 0 for none.
  long nth = 0;
  /// The error of the faulty call.
  int error = EIO;
  Mode mode = kFail;
  /// The classes of descriptors that count.
  unsigned fds = kFiles;
  /// Counted calls so far.
  long calls = 0;
  /// True once the fault has been applied (in full mode: the disk is full).
  bool fired = false;
  /// Descriptor of FAULT_COUNT_FILE, -1 when none.
  int count_fd = -1;
  /// Descriptor of FAULT_TRACE, -1 when none.
  int trace_fd = -1;
  /// What the fault hit, for the count file.
  char fired_what[330] = "";
};

State g;

/// The descriptors below this number that a write went through since they
/// were opened: a close of any other can have lost nothing.
constexpr int kTrackedFds = 1024;
bool g_written[kTrackedFds];

template <typename F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

using ReadFn = ssize_t (*)(int, void*, size_t);
using WriteFn = ssize_t (*)(int, const void*, size_t);
using CloseFn = int (*)(int);
using RenameFn = int (*)(const char*, const char*);
using RenameatFn = int (*)(int, const char*, int, const char*);
using Renameat2Fn = int (*)(int, const char*, int, const char*, unsigned);
using UnlinkFn = int (*)(const char*);
using UnlinkatFn = int (*)(int, const char*, int);
using LinkFn = int (*)(const char*, const char*);
using LinkatFn = int (*)(int, const char*, int, const char*, int);

ReadFn RealRead() {
  static ReadFn f = Real<ReadFn>("read");
  return f;
}
WriteFn RealWrite() {
  static WriteFn f = Real<WriteFn>("write");
  return f;
}

int ParseErrno(const char* s) {
  struct Named {
    const char* name;
    int value;
  };
  static const Named kNames[] = {{"EIO", EIO},       {"ENOSPC", ENOSPC}, {"EPIPE", EPIPE},
                                 {"EBADF", EBADF},   {"EACCES", EACCES}, {"EXDEV", EXDEV},
                                 {"EINTR", EINTR},   {"EROFS", EROFS},   {"EPERM", EPERM},
                                 {"EDQUOT", EDQUOT}, {"ENOENT", ENOENT}};
  for (const Named& n : kNames)
    if (strcmp(s, n.name) == 0) return n.value;
  int v = atoi(s);
  return v > 0 ? v : EIO;
}

unsigned ParseFds(const char* s) {
  unsigned bits = 0;
  if (strstr(s, "stdin") != nullptr) bits |= kStdin;
  if (strstr(s, "stdout") != nullptr) bits |= kStdout;
  if (strstr(s, "stderr") != nullptr) bits |= kStderr;
  if (strstr(s, "files") != nullptr) bits |= kFiles;
  return bits;
}

bool FdCounts(int fd) {
  if (fd == 0) return (g.fds & kStdin) != 0;
  if (fd == 1) return (g.fds & kStdout) != 0;
  if (fd == 2) return (g.fds & kStderr) != 0;
  return fd > 2 && (g.fds & kFiles) != 0;
}

/// What a descriptor stands for, for the count file and the trace.
void DescribeFd(int fd, char* out, size_t size) {
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[256];
  ssize_t n = readlink(link, target, sizeof target - 1);
  target[n > 0 ? n : 0] = '\0';
  snprintf(out, size, "fd %d %s", fd, target);
}

void UpdateCountFile() {
  if (g.count_fd < 0) return;
  char text[400];
  int len = snprintf(text, sizeof text, "%ld\n", g.calls);
  if (g.fired_what[0] != '\0')
    len += snprintf(text + len, sizeof text - static_cast<size_t>(len), "fired %s %s\n",
                    kFamilyNames[g.family], g.fired_what);
  if (len > static_cast<int>(sizeof text) - 1) len = static_cast<int>(sizeof text) - 1;
  if (pwrite(g.count_fd, text, static_cast<size_t>(len), 0) >= 0) {
    int ignored = ftruncate(g.count_fd, len);
    (void)ignored;
  }
}

void Trace(const char* func, const char* target, long long arg, long long result, int error) {
  if (g.trace_fd < 0) return;
  char line[512];
  int len = snprintf(line, sizeof line, "%s %s n=%lld -> %lld%s%s\n", func, target, arg, result,
                     result < 0 ? " " : "", result < 0 ? strerror(error) : "");
  if (len > static_cast<int>(sizeof line) - 1) len = static_cast<int>(sizeof line) - 1;
  ssize_t ignored = RealWrite()(g.trace_fd, line, static_cast<size_t>(len));
  (void)ignored;
}

/// How many of `n` bytes a short call moves: a little more than half, so
/// that a cut seldom falls on a record boundary; 0 when `n` is 1.
size_t Part(size_t n) { return n >= 3 ? n / 2 + 1 : n / 2; }

/// What a counted call does.
enum Action { kPass, kFailCall, kShortCall };

/// Counts a call of `family` on a descriptor or path and decides its fate.
Action Decide(Family family, const char* what) {
  if (!g.active || family != g.family) return kPass;
  ++g.calls;
  Action action = kPass;
  if (g.mode == kFull && g.fired) {
    action = kFailCall;
  } else if (g.calls == g.nth) {
    action = g.mode == kFail ? kFailCall : kShortCall;
    g.fired = true;
    snprintf(g.fired_what, sizeof g.fired_what, "%ld %s", g.calls, what);
  }
  UpdateCountFile();
  return action;
}

Action DecideFd(Family family, int fd) {
  if (!g.active || family != g.family || !FdCounts(fd)) return kPass;
  char what[300];
  DescribeFd(fd, what, sizeof what);
  // A close tells a descriptor that can have written nothing: one opened
  // for reading, or one that no write went through (a lock's, a second
  // descriptor kept of a file that was written through the first).
  const int flags = fcntl(fd, F_GETFL);
  if (family == kClose && flags >= 0 &&
      ((flags & O_ACCMODE) == O_RDONLY || (fd < kTrackedFds && !g_written[fd])))
    strncat(what, " read-only", sizeof what - strlen(what) - 1);
  return Decide(family, what);
}

void TraceFd(const char* func, int fd, long long arg, long long result, int error) {
  if (g.trace_fd < 0) return;
  char what[300];
  DescribeFd(fd, what, sizeof what);
  Trace(func, what, arg, result, error);
}

__attribute__((constructor)) void Start() {
  const char* func = getenv("FAULT_FUNC");
  if (func != nullptr)
    for (int f = 0; f < kNoFamily; ++f)
      if (strcmp(func, kFamilyNames[f]) == 0) g.family = static_cast<Family>(f);
  if (const char* s = getenv("FAULT_NTH")) g.nth = atol(s);
  if (const char* s = getenv("FAULT_ERRNO")) g.error = ParseErrno(s);
  if (const char* s = getenv("FAULT_MODE")) {
    if (strcmp(s, "short") == 0) g.mode = kShort;
    if (strcmp(s, "full") == 0) g.mode = kFull;
  }
  if (const char* s = getenv("FAULT_FDS")) g.fds = ParseFds(s);
  // The library's own descriptors stay out of the way of the program's.
  if (const char* s = getenv("FAULT_COUNT_FILE")) {
    int fd = open(s, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
      g.count_fd = fcntl(fd, F_DUPFD_CLOEXEC, 900);
      Real<CloseFn>("close")(fd);
    }
    // cppcheck-suppress resourceLeak ; closed through the real close above
  }
  if (const char* s = getenv("FAULT_TRACE")) {
    int fd = open(s, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
      g.trace_fd = fcntl(fd, F_DUPFD_CLOEXEC, 901);
      Real<CloseFn>("close")(fd);
    }
    // cppcheck-suppress resourceLeak ; closed through the real close above
  }
  UpdateCountFile();
  g.active = true;
}

int PathCall(Family family, const char* func, const char* a, const char* b, int (*call)(void*),
             void* ctx) {
  char what[300];
  snprintf(what, sizeof what, "%s%s%s", a != nullptr ? a : "", b != nullptr ? " -> " : "",
           b != nullptr ? b : "");
  Action action = Decide(family, what);
  int result;
  int error = 0;
  if (action == kFailCall) {
    result = -1;
    error = g.error;
  } else {
    result = call(ctx);
    error = errno;
  }
  Trace(func, what, 0, result, error);
  errno = error;
  return result;
}

// A descriptor call that does nothing and fails when it is the faulty one.
int FdCall(Family family, const char* func, int fd, int (*call)(int, unsigned), unsigned arg) {
  Action action = DecideFd(family, fd);
  int result = action == kFailCall ? -1 : call(fd, arg);
  int error = action == kFailCall ? g.error : errno;
  TraceFd(func, fd, arg, result, error);
  errno = error;
  return result;
}

// A read of up to `n` bytes through `call(ask)`: failed, shortened or
// passed on as the sweep decides.
template <typename Call>
ssize_t ReadCall(const char* func, int fd, size_t n, Call call) {
  Action action = DecideFd(kRead, fd);
  ssize_t result;
  int error = 0;
  if (action == kFailCall) {
    result = -1;
    error = g.error;
  } else {
    result = call(action == kShortCall && Part(n) > 0 ? Part(n) : n);
    error = errno;
  }
  TraceFd(func, fd, static_cast<long long>(n), result, error);
  errno = error;
  return result;
}

}  // namespace

extern "C" {

ssize_t read(int fd, void* buf, size_t n) {
  return ReadCall("read", fd, n, [&](size_t ask) { return RealRead()(fd, buf, ask); });
}

ssize_t pread(int fd, void* buf, size_t n, off_t offset) {
  using PreadFn = ssize_t (*)(int, void*, size_t, off_t);
  static PreadFn real = Real<PreadFn>("pread");
  return ReadCall("pread", fd, n, [&](size_t ask) { return real(fd, buf, ask, offset); });
}

ssize_t pread64(int fd, void* buf, size_t n, off_t offset) { return pread(fd, buf, n, offset); }

ssize_t write(int fd, const void* buf, size_t n) {
  Action action = DecideFd(kWrite, fd);
  ssize_t result;
  int error = 0;
  size_t ask = n;
  if (action == kShortCall) ask = g.mode == kFull || Part(n) > 0 ? Part(n) : n;
  if (action == kFailCall || (action == kShortCall && ask == 0)) {
    result = -1;
    error = g.error;
  } else {
    result = RealWrite()(fd, buf, ask);
    error = errno;
  }
  if (fd >= 0 && fd < kTrackedFds) g_written[fd] = true;
  TraceFd("write", fd, static_cast<long long>(n), result, error);
  errno = error;
  return result;
}

int close(int fd) {
  static CloseFn real = Real<CloseFn>("close");
  Action action = DecideFd(kClose, fd);
  // The trace names the file before the descriptor is gone.
  if (g.active) TraceFd("close", fd, 0, action == kFailCall ? -1 : 0, g.error);
  int result = real(fd);
  int error = errno;
  if (fd >= 0 && fd < kTrackedFds) g_written[fd] = false;
  // A failing close still releases the descriptor, as on Linux.
  if (action == kFailCall) {
    result = -1;
    error = g.error;
  }
  errno = error;
  return result;
}

int rename(const char* from, const char* to) {
  static RenameFn real = Real<RenameFn>("rename");
  struct Args {
    const char *from, *to;
  } args{from, to};
  return PathCall(
      kRename, "rename", from, to,
      [](void* c) {
        auto* a = static_cast<Args*>(c);
        return real(a->from, a->to);
      },
      &args);
}

int renameat(int fd1, const char* from, int fd2, const char* to) {
  static RenameatFn real = Real<RenameatFn>("renameat");
  struct Args {
    int fd1;
    const char* from;
    int fd2;
    const char* to;
  } args{fd1, from, fd2, to};
  return PathCall(
      kRename, "renameat", from, to,
      [](void* c) {
        auto* a = static_cast<Args*>(c);
        return real(a->fd1, a->from, a->fd2, a->to);
      },
      &args);
}

int renameat2(int fd1, const char* from, int fd2, const char* to, unsigned flags) {
  static Renameat2Fn real = Real<Renameat2Fn>("renameat2");
  struct Args {
    int fd1;
    const char* from;
    int fd2;
    const char* to;
    unsigned flags;
  } args{fd1, from, fd2, to, flags};
  return PathCall(
      kRename, "renameat2", from, to,
      [](void* c) {
        auto* a = static_cast<Args*>(c);
        return real(a->fd1, a->from, a->fd2, a->to, a->flags);
      },
      &args);
}

int link(const char* from, const char* to) {
  static LinkFn real = Real<LinkFn>("link");
  struct Args {
    const char *from, *to;
  } args{from, to};
  return PathCall(
      kLink, "link", from, to,
      [](void* c) {
        auto* a = static_cast<Args*>(c);
        return real(a->from, a->to);
      },
      &args);
}

int linkat(int fd1, const char* from, int fd2, const char* to, int flags) {
  static LinkatFn real = Real<LinkatFn>("linkat");
  struct Args {
    int fd1;
    const char* from;
    int fd2;
    const char* to;
    int flags;
  } args{fd1, from, fd2, to, flags};
  // A file without a name is traced as its descriptor shows it.
  char shown[256];
  const char* name = from;
  char proc[64];
  if ((flags & AT_EMPTY_PATH) != 0 && from[0] == '\0') {
    snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd1);
    from = proc;
  }
  if (strncmp(from, "/proc/self/fd/", 14) == 0) {
    const ssize_t n = readlink(from, shown, sizeof shown - 1);
    shown[n > 0 ? n : 0] = '\0';
    name = shown;
  }
  return PathCall(
      kLink, "linkat", name, to,
      [](void* c) {
        auto* a = static_cast<Args*>(c);
        return real(a->fd1, a->from, a->fd2, a->to, a->flags);
      },
      &args);
}

int unlink(const char* path) {
  static UnlinkFn real = Real<UnlinkFn>("unlink");
  return PathCall(
      kUnlink, "unlink", path, nullptr, [](void* c) { return real(static_cast<const char*>(c)); },
      const_cast<char*>(path));
}

int unlinkat(int dirfd, const char* path, int flags) {
  static UnlinkatFn real = Real<UnlinkatFn>("unlinkat");
  struct Args {
    int dirfd;
    const char* path;
    int flags;
  } args{dirfd, path, flags};
  return PathCall(
      kUnlink, "unlinkat", path, nullptr,
      [](void* c) {
        auto* a = static_cast<Args*>(c);
        return real(a->dirfd, a->path, a->flags);
      },
      &args);
}

int remove(const char* path) {
  static UnlinkFn real = Real<UnlinkFn>("remove");
  return PathCall(
      kUnlink, "remove", path, nullptr, [](void* c) { return real(static_cast<const char*>(c)); },
      const_cast<char*>(path));
}

int fsync(int fd) {
  static CloseFn real = Real<CloseFn>("fsync");
  return FdCall(kFsync, "fsync", fd, [](int f, unsigned) { return real(f); }, 0);
}

int fdatasync(int fd) {
  static CloseFn real = Real<CloseFn>("fdatasync");
  return FdCall(kFsync, "fdatasync", fd, [](int f, unsigned) { return real(f); }, 0);
}

int fchmod(int fd, mode_t mode) {
  using FchmodFn = int (*)(int, mode_t);
  static FchmodFn real = Real<FchmodFn>("fchmod");
  return FdCall(kFchmod, "fchmod", fd, [](int f, unsigned m) { return real(f, static_cast<mode_t>(m)); },
                static_cast<unsigned>(mode));
}

}  // extern "C"
