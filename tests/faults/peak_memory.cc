// SPDX-License-Identifier: MIT
// peak_memory REPORT PROGRAM ARGS...: runs PROGRAM and writes its peak
// resident memory in kilobytes to the file REPORT; exits with the program's
// status, or 128 + the signal that ended it.
//
// A process forked from a large test process starts with that process's
// pages counted as its own, so the test runs its programs through this
// small launcher, whose child starts small.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) return 125;
  pid_t pid = fork();
  if (pid < 0) return 125;
  if (pid == 0) {
    execv(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
  }
  if (FILE* report = std::fopen(argv[1], "w")) {
    std::fprintf(report, "%ld\n", usage.ru_maxrss);
    std::fclose(report);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
