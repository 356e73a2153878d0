// SPDX-License-Identifier: MIT
#include "common/fatal_signals.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>

namespace common {
namespace {

int g_pipe = -1;
void SayA() { (void)!::write(g_pipe, "a", 1); }
void SayB() { (void)!::write(g_pipe, "b", 1); }

// Runs `body` in a child and gives what its clean-up actions wrote and how
// it ended.
struct Ending {
  std::string said;
  int status = 0;
};
template <typename Body>
Ending InChild(Body body) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    g_pipe = fds[1];
    body();
    ::_exit(0);
  }
  ::close(fds[1]);
  Ending e;
  char buf[16];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) e.said.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  ::waitpid(pid, &e.status, 0);
  return e;
}

TEST(FatalSignals, CleanupsRunNewestFirstAndTheSignalStillEndsTheProgram) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM}) {
    Ending e = InChild([sig] {
      AddSignalCleanup(SayA);
      AddSignalCleanup(SayB);
      AddSignalCleanup(SayB);  // once only
      ::raise(sig);
    });
    EXPECT_EQ(e.said, "ba") << sig;
    ASSERT_TRUE(WIFSIGNALED(e.status)) << sig;
    EXPECT_EQ(WTERMSIG(e.status), sig);
  }
}

TEST(FatalSignals, RemovedCleanupsAndIgnoredSignalsStayQuiet) {
  Ending removed = InChild([] {
    AddSignalCleanup(SayA);
    RemoveSignalCleanup(SayA);
    ::raise(SIGTERM);
  });
  EXPECT_EQ(removed.said, "");
  EXPECT_TRUE(WIFSIGNALED(removed.status) && WTERMSIG(removed.status) == SIGTERM);

  Ending ignored = InChild([] {
    std::signal(SIGHUP, SIG_IGN);
    AddSignalCleanup(SayA);
    ::raise(SIGHUP);
  });
  EXPECT_EQ(ignored.said, "");
  EXPECT_TRUE(WIFEXITED(ignored.status) && WEXITSTATUS(ignored.status) == 0);

  Ending blocked = InChild([] {
    AddSignalCleanup(SayA);
    {
      SignalBlock block;
      ::raise(SIGINT);
      SayB();  // still running: the signal waits for the block's end
    }
  });
  EXPECT_EQ(blocked.said, "ba");
  EXPECT_TRUE(WIFSIGNALED(blocked.status) && WTERMSIG(blocked.status) == SIGINT);
}

// A handler of its own that passes the signal on: a stop signal stops the
// program and the handler goes on once the program is continued; an ending
// signal ends it.
void PassOn(int signal_number) {
  RaiseWithDefaultAction(signal_number);
  SayA();
}

TEST(FatalSignals, RaisingWithTheDefaultActionFromAHandler) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    g_pipe = fds[1];
    // A process group of its own, whose parent is in the same session, is
    // not orphaned: the stop signal stops it.
    ::setpgid(0, 0);
    for (int s : {SIGTSTP, SIGTERM}) {
      struct sigaction action {};
      action.sa_handler = PassOn;
      sigemptyset(&action.sa_mask);
      ::sigaction(s, &action, nullptr);
    }
    ::raise(SIGTSTP);
    SayB();
    ::raise(SIGTERM);
    ::_exit(0);
  }
  ::close(fds[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
  EXPECT_TRUE(WIFSTOPPED(status) && WSTOPSIG(status) == SIGTSTP);
  ::kill(pid, SIGCONT);
  std::string said;
  char buf[16];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) said.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // The stop handler went on after SIGCONT; the ending one never did.
  EXPECT_EQ(said, "ab");
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
}

}  // namespace
}  // namespace common
