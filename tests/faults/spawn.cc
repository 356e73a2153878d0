// SPDX-License-Identifier: MIT
#include "tests/faults/spawn.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace faults {
namespace {

// The failure of a system call, with the reason errno gives.
[[noreturn]] void Fail(const std::string& what, int error = errno) {
  // The default argument takes errno at the moment of the call; a caller that has to close
  // descriptors first saves errno and passes it, because close may overwrite it.
  throw std::system_error(error, std::generic_category(), what);
}

/// A temporary file that is gone as soon as it is opened; the descriptor
/// stays usable.
int AnonymousFile() {
  const char* base = std::getenv("TMPDIR");
  // A TMPDIR that is set but empty counts as unset.
  const std::string folder = base != nullptr && *base != '\0' ? base : "/tmp";
  // mkstemp replaces the six X's in place, so the string must be writable and afterwards holds the
  // real name for unlink.
  std::string name = folder + "/spawnXXXXXX";
  int fd = mkstemp(name.data());
  if (fd < 0) Fail("mkstemp in " + folder);
  unlink(name.c_str());
  return fd;
}

// The child writes through a copy of this descriptor and so shares its offset, which stands after
// the last byte written; without the seek nothing would be read.
std::string ReadAll(int fd) {
  std::string s;
  lseek(fd, 0, SEEK_SET);
  char buf[65536];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<size_t>(n));
  return s;
}

}  // namespace

// The parent opens the descriptors before the fork, the child moves them into place and execs, and
// the parent polls for the end, then reads the files. A failed system call in the parent throws;
// in the child, exit status 126 stands for a failed setup step and 127 for a failed exec.
SpawnResult Spawn(const std::string& program, const std::vector<std::string>& args,
                  const SpawnOptions& options) {
  int out_fd = AnonymousFile();
  int err_fd = AnonymousFile();
  int in_fd = -1;
  if (!options.stdin_path.empty()) {
    in_fd = open(options.stdin_path.c_str(), O_RDWR);
    if (in_fd < 0) Fail("opening " + options.stdin_path);
  } else if (options.input.empty()) {
    in_fd = open("/dev/null", O_RDONLY);
  } else {
    in_fd = AnonymousFile();
    const ssize_t written = write(in_fd, options.input.data(), options.input.size());
    // A short write sets no errno, so ENOSPC is given as the reason.
    if (written != static_cast<ssize_t>(options.input.size())) Fail("writing the input", written < 0 ? errno : ENOSPC);
    // The child inherits the offset, which the write left at the end; without the rewind the
    // program would see an empty input.
    lseek(in_fd, 0, SEEK_SET);
  }
  int pipe_fds[2] = {-1, -1};
  if (options.stdout_kind == StdoutKind::kBrokenPipe) {
    if (pipe(pipe_fds) != 0) {
      const int error = errno;
      close(in_fd);
      Fail("pipe", error);
    }
    // Closed before the fork, so that neither process holds a reading end.
    close(pipe_fds[0]);
  }
  std::string report;
  if (options.measure_memory) {
    const char* base = std::getenv("TMPDIR");
    const std::string folder = base != nullptr && *base != '\0' ? base : "/tmp";
    report = folder + "/peakXXXXXX";
    int fd = mkstemp(report.data());
    if (fd < 0) {
      const int error = errno;
      close(in_fd);
      Fail("mkstemp in " + folder, error);
    }
    // Only the name is needed from here on: the launcher gets it as its first argument.
    close(fd);
  }
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid < 0) {
    const int error = errno;
    close(in_fd);
    Fail("fork", error);
  }
  if (pid == 0) {
    // A group of its own, so that a timeout ends the launcher's child too.
    setpgid(0, 0);
    // _exit, not exit or an exception: the child is a copy of the test process and must not run
    // its exit handlers or flush its buffers.
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
    for (const auto& [k, v] : options.env) setenv(k.c_str(), v.c_str(), 1);
    if (options.file_size_limit > 0) {
      // Soft and hard limit are set alike, so an unprivileged program cannot raise its own limit.
      rlimit limit{static_cast<rlim_t>(options.file_size_limit),
                   static_cast<rlim_t>(options.file_size_limit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    if (options.stack_limit > 0) {
      rlimit limit{static_cast<rlim_t>(options.stack_limit), static_cast<rlim_t>(options.stack_limit)};
      if (setrlimit(RLIMIT_STACK, &limit) != 0) _exit(126);
    }
    dup2(in_fd, 0);
    switch (options.stdout_kind) {
      case StdoutKind::kCapture:
        dup2(out_fd, 1);
        break;
      case StdoutKind::kClosed:
        close(1);
        break;
      case StdoutKind::kBrokenPipe:
        dup2(pipe_fds[1], 1);
        break;
      case StdoutKind::kPath: {
        int fd = open(options.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) _exit(126);
        dup2(fd, 1);
        close(fd);
        break;
      }
    }
    dup2(err_fd, 2);
    // The originals are closed so that the program does not inherit them; the test spares the
    // standard descriptors and the -1 of an unused pipe.
    for (int fd : {in_fd, out_fd, err_fd, pipe_fds[1]})
      if (fd > 2) close(fd);
    std::vector<char*> argv;
    // Declared outside the if because argv points into it until execv.
    std::string launcher = FAULT_PEAK_MEMORY;
    if (options.measure_memory) {
      argv.push_back(launcher.data());
      argv.push_back(report.data());
    }
    // For program "p" with argument "a", argv is {"p", "a", null}, or {launcher, report, "p", "a",
    // null} when memory is measured; argv[0] is what runs either way.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // A program must not rely on an inherited SIGPIPE setting.
    signal(SIGPIPE, SIG_DFL);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(in_fd);
  if (pipe_fds[1] >= 0) close(pipe_fds[1]);
  SpawnResult result;
  auto deadline = start + std::chrono::duration<double>(options.timeout_seconds);
  int status = 0;
  for (;;) {
    // WNOHANG keeps the loop free to check the deadline between polls.
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0) Fail("waitpid");
    if (std::chrono::steady_clock::now() > deadline && !result.timed_out) {
      // The negative pid addresses the whole group made by setpgid. The loop goes on afterwards to
      // reap the child, and timed_out keeps the kill from being repeated.
      kill(-pid, SIGKILL);
      result.timed_out = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // A program ended by SIGKILL (9) gives 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (options.measure_memory) {
    if (FILE* f = std::fopen(report.c_str(), "r")) {
      if (std::fscanf(f, "%ld", &result.max_rss_kb) != 1) result.max_rss_kb = -1;
      std::fclose(f);
    }
    unlink(report.c_str());
  }
  result.out = ReadAll(out_fd);
  result.err = ReadAll(err_fd);
  close(out_fd);
  close(err_fd);
  return result;
}

}  // namespace faults
