// SPDX-License-Identifier: MIT
#include "tests/support/e2e.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

namespace e2e {
namespace {

// The failure of a system call, with the reason errno gives.
[[noreturn]] void Fail(const std::string& what, int error = errno) {
  // The exception's text joins `what` with the system's description of the error number.
  throw std::system_error(error, std::generic_category(), what);
}

}  // namespace

// Runs the program in a forked child with three pipes as its standard streams, feeds
// `options.input`, and gathers both outputs in one poll loop until each is closed. Only then is
// the child reaped, so a child blocked on a full output pipe can't deadlock with the parent.
RunResult Run(const std::string& program, const std::vector<std::string>& args,
              const RunOptions& options) {
  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0 || pipe(err_pipe) != 0)
    Fail("pipe");
  pid_t pid = fork();
  if (pid < 0) Fail("fork");
  if (pid == 0) {
    // The child must leave through _exit, since a return or exception here would go on running the
    // caller's code in a second process. 126 stands for a failed setup, 127 for a failed execv.
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
    for (const std::string& k : options.unset_env) unsetenv(k.c_str());
    for (const auto& [k, v] : options.env) setenv(k.c_str(), v.c_str(), 1);
    dup2(in_pipe[0], 0);
    if (options.stdout_path.empty()) {
      dup2(out_pipe[1], 1);
    } else {
      // With the output sent to a file, nothing is written to the out pipe, and `result.out` stays
      // empty.
      int fd = open(options.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0) _exit(126);
      dup2(fd, 1);
      close(fd);
    }
    dup2(err_pipe[1], 2);
    // The child's own copy of the input pipe's write end has to go, or the program would never see
    // the end of its input.
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
      close(fd);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // An ignored signal stays ignored across execv, and an earlier Run in this process has set
    // SIGPIPE to ignored.
    signal(SIGPIPE, SIG_DFL);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // While the parent held the write ends of the output pipes, its reads could never reach end of
  // file.
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  // Feed the input and collect both outputs without blocking on any one.
  signal(SIGPIPE, SIG_IGN);
  RunResult result;
  size_t fed = 0;
  int in_fd = in_pipe[1];
  if (options.input.empty()) {
    // Empty input means an immediate end of file, not a wait.
    close(in_fd);
    in_fd = -1;
  } else {
    // A blocking write larger than the pipe's free space would stall the loop while the child
    // waits for its output to be read.
    fcntl(in_fd, F_SETFL, O_NONBLOCK);
  }
  int out_fd = out_pipe[0], err_fd = err_pipe[0];
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeout_seconds);
  bool killed = false;
  while (out_fd >= 0 || err_fd >= 0) {
    pollfd fds[3];
    int n = 0;
    if (out_fd >= 0) fds[n++] = {out_fd, POLLIN, 0};
    if (err_fd >= 0) fds[n++] = {err_fd, POLLIN, 0};
    if (in_fd >= 0) fds[n++] = {in_fd, POLLOUT, 0};
    // The 100 ms limit lets the deadline be checked even when the child is silent.
    int ready = poll(fds, n, 100);
    if (std::chrono::steady_clock::now() > deadline && !killed) {
      kill(pid, SIGKILL);
      killed = true;
    }
    if (ready <= 0) continue;
    for (int i = 0; i < n; ++i) {
      // A hang-up sets revents without POLLIN, so any event counts; the read below then returns 0.
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == in_fd) {
        ssize_t w = write(in_fd, options.input.data() + fed, options.input.size() - fed);
        if (w > 0) fed += static_cast<size_t>(w);
        // A child that closed its input gives EPIPE; the rest is dropped by counting it as fed,
        // which closes the pipe just below.
        if (w < 0 && errno != EAGAIN) fed = options.input.size();
        if (fed == options.input.size()) {
          close(in_fd);
          in_fd = -1;
        }
        continue;
      }
      char buf[65536];
      ssize_t r = read(fds[i].fd, buf, sizeof buf);
      std::string& sink = fds[i].fd == out_fd ? result.out : result.err;
      if (r > 0) {
        sink.append(buf, static_cast<size_t>(r));
      } else {
        close(fds[i].fd);
        (fds[i].fd == out_fd ? out_fd : err_fd) = -1;
      }
    }
  }
  // The child can end its outputs without having taken all its input.
  if (in_fd >= 0) close(in_fd);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed at the deadline gives 128 + 9 = 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

// Runs the program on a pseudo-terminal, so its output and error text arrive mixed in `result.out`
// and `result.err` stays empty. Neither `options.input` nor `options.stdout_path` is used here.
RunResult RunOnTerminal(const std::string& program, const std::vector<std::string>& args,
                        const RunOptions& options) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) Fail("pty");
  std::string slave = ptsname(master);
  pid_t pid = fork();
  if (pid < 0) Fail("fork");
  if (pid == 0) {
    // Only a session leader without a terminal can gain a controlling one by opening it.
    setsid();
    // The first terminal a session leader opens becomes its own.
    int fd = open(slave.c_str(), O_RDWR);
    if (fd < 0) _exit(126);
    for (int std_fd = 0; std_fd <= 2; ++std_fd) dup2(fd, std_fd);
    if (fd > 2) close(fd);
    close(master);
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
    for (const std::string& k : options.unset_env) unsetenv(k.c_str());
    for (const auto& [k, v] : options.env) setenv(k.c_str(), v.c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  RunResult result;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeout_seconds);
  bool killed = false;
  for (;;) {
    pollfd p{master, POLLIN, 0};
    int ready = poll(&p, 1, 100);
    if (std::chrono::steady_clock::now() > deadline && !killed) {
      kill(pid, SIGKILL);
      killed = true;
    }
    if (ready <= 0) continue;
    char buf[4096];
    ssize_t n = read(master, buf, sizeof buf);
    // Once the program and its terminal are gone, the master reads EIO.
    if (n <= 0) break;
    result.out.append(buf, static_cast<size_t>(n));
  }
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  const std::string folder = base != nullptr && *base != '\0' ? base : "/tmp";
  // mkdtemp replaces the six X in place, so the string must be writable and holds the final path
  // afterwards.
  std::string tmpl = folder + "/e2eXXXXXX";
  if (mkdtemp(tmpl.data()) == nullptr) Fail("mkdtemp in " + folder);
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::string cmd = "rm -rf '" + path_ + "'";
  int ignored = std::system(cmd.c_str());
  (void)ignored;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read " + path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path) {
  struct stat st;
  // lstat doesn't follow links, so a symbolic link whose target is missing still exists.
  return lstat(path.c_str(), &st) == 0;
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) Fail("cannot write " + path);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // Buffered bytes may reach the file only at close, so a full disk can show up just in the check
  // after it.
  out.close();
  if (!out) Fail("cannot write " + path);
}

std::vector<std::string> ListDir(const std::string& path) {
  std::vector<std::string> names;
  // A folder that can't be opened gives an empty list, not an exception.
  if (DIR* d = opendir(path.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
  }
  // readdir promises no order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace e2e
