// SPDX-License-Identifier: MIT
// ruflist on a real terminal: a pseudo-terminal whose other side the test
// types into.
#include <fcntl.h>
#include <stdlib.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/e2e.h"

namespace {

// Starts ruflist in `cwd` with `args`, in a forked child whose standard
// streams are the terminal; never returns.
[[noreturn]] void ExecRuflist(const std::string& cwd, const std::vector<std::string>& args) {
  if (::chdir(cwd.c_str()) != 0) ::_exit(126);
  ::setenv("LC_ALL", "C.UTF-8", 1);
  ::setenv("RUFLIST_PRINTER", "/nonexistent/printer", 1);
  // As a shell starts a job in the foreground: a test started in the
  // background by a shell without job control has SIGINT and SIGQUIT
  // ignored, and the program would keep them so.
  ::signal(SIGINT, SIG_DFL);
  ::signal(SIGQUIT, SIG_DFL);
  std::vector<char*> argv{const_cast<char*>(RUFLIST_PATH)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(RUFLIST_PATH, argv.data());
  ::_exit(127);
}

// How long a program on the terminal may take to show something, to take
// a key or to end; after that it counts as hung, is killed, and the test
// fails.
constexpr auto kPatience = std::chrono::seconds(10);

// The test's side of a pseudo-terminal: what the program on it shows, the
// terminal's settings, and keys typed into it.
class PtyScreen {
 public:
  PtyScreen() = default;
  PtyScreen(const PtyScreen&) = delete;
  PtyScreen& operator=(const PtyScreen&) = delete;
  ~PtyScreen() {
    if (master_ >= 0) ::close(master_);
  }

  // The terminal's settings as the program on it sees them.
  termios Settings() const {
    termios t{};
    int fd = ::open(slave_name_.c_str(), O_RDWR | O_NOCTTY);
    if (fd >= 0) {
      ::tcgetattr(fd, &t);
      ::close(fd);
    }
    return t;
  }

  // The settings as they were before the program was started: read before
  // its process exists, so that nothing it does can come first.
  const termios& initial() const { return initial_; }

  // Waits until `done` holds for the settings; false after kPatience.
  bool WaitForSettings(const std::function<bool(const termios&)>& done) {
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!done(Settings())) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Drain(10);
    }
    return true;
  }

  // Reads what the program shows until `text` has appeared, from byte
  // `from` of out() on; false after kPatience. (Before the program's side
  // is first opened the terminal reads as closed, so a closed side does not
  // end the wait.)
  bool WaitForOutput(const std::string& text, size_t from = 0) {
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (out_.find(text, from) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Drain(50);
    }
    return true;
  }

  void Type(const std::string& keys) {
    ASSERT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  const std::string& out() const { return out_; }

 protected:
  // Reads what is there within `ms`; false once the program's side is closed.
  bool Drain(int ms) {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return true;
    char buf[4096];
    ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    out_.append(buf, static_cast<size_t>(n));
    return true;
  }

  int master_ = -1;
  std::string slave_name_;
  std::string out_;
  termios initial_{};
};

// One ruflist run on a pseudo-terminal.
class TerminalSession : public PtyScreen {
 public:
  TerminalSession(const std::string& cwd, const std::vector<std::string>& args) {
    char name[256];
    int slave = -1;
    if (::openpty(&master_, &slave, name, nullptr, nullptr) != 0) return;
    slave_name_ = name;
    ::tcgetattr(slave, &initial_);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(master_);
      // A session of its own, with the terminal as its controlling one and
      // as its standard streams.
      if (::login_tty(slave) != 0) ::_exit(125);
      ExecRuflist(cwd, args);
    }
    ::close(slave);
  }

  ~TerminalSession() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  bool started() const { return pid_ > 0; }

  // Reads the rest of the output and the exit status (128 + signal). A
  // program that has not ended within kPatience is killed, and the test
  // fails.
  int Finish() {
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    // The program's side closes when it ends.
    while (std::chrono::steady_clock::now() < deadline && Drain(50)) {
    }
    int status = 0;
    for (;;) {
      pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_) break;
      if (done < 0 || std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "ruflist has not ended; killed. It showed: " << out_;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        break;
      }
      ::usleep(10000);
    }
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  void Signal(int signal_number) { ::kill(pid_, signal_number); }

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
};

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

bool KeyMode(const termios& t) { return (t.c_lflag & (ICANON | ECHO)) == 0; }
bool LineMode(const termios& t) { return (t.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO); }

// The gender prompt as a UTF-8 terminal shows it.
const std::string kPrompt = "(M) M\xC3\xA4nnliche  (W) Weibliche  : ";

TEST(RuflistTerminal, KeysWithoutEchoALineWithEchoAndTheSettingsPutBack) {
  e2e::TempDir dir;
  e2e::WriteFile(dir / "NAMEN.TXT", "J\x81rgen\r\n");
  TerminalSession s(dir.path(), {"/T"});
  ASSERT_TRUE(s.started());
  const termios& before = s.initial();
  ASSERT_TRUE(s.WaitForOutput(kPrompt)) << s.out();
  ASSERT_TRUE(s.WaitForSettings(KeyMode));
  // A letter, Enter, a digit, an umlaut and a cursor key show nothing.
  s.Type("x\r5\xC3\xA4\x1b[Am");
  ASSERT_TRUE(s.WaitForOutput("Dateiname : ")) << s.out();
  ASSERT_TRUE(s.WaitForSettings(LineMode));
  s.Type("namen\r");
  EXPECT_EQ(s.Finish(), 0) << s.out();
  // The screen is cleared first; the terminal echoes the typed name and
  // its Enter, and shows code page 437 as UTF-8.
  EXPECT_EQ(s.out().rfind("\x1b[H\x1b[2JRUFLIST", 0), 0u) << s.out();
  EXPECT_NE(s.out().find(kPrompt + "M\r"), std::string::npos) << s.out();
  EXPECT_NE(s.out().find("Dateiname : namen\r\n"), std::string::npos) << s.out();
  EXPECT_NE(s.out().find("\"J\xC3\x9CRGEN\"              - genus 1 - betonung 1"), std::string::npos)
      << s.out();
  EXPECT_TRUE(SameSettings(before, s.Settings()));
  EXPECT_EQ(e2e::ReadFile(dir / "NAMEN.NAM"), std::string("\x06J\x9ARGEN\0\0\0\0\0\0\0\0\0\x01\x01", 18));
}

// A file name from the command line comes in the terminal's own bytes
// and is shown as it came, not taken for code page 437.
TEST(RuflistTerminal, AFileNameIsShownAsTyped) {
  e2e::TempDir dir;
  e2e::WriteFile(dir / "B\xC3\xA4R.TXT", "Anna\r\n");
  TerminalSession s(dir.path(), {"/M", "b\xC3\xA4r"});
  ASSERT_TRUE(s.started());
  EXPECT_EQ(s.Finish(), 0) << s.out();
  EXPECT_NE(s.out().find("\nB\xC3\xA4R.TXT -> B\xC3\xA4R.NAM\r"), std::string::npos) << s.out();
  EXPECT_EQ(e2e::ReadFile(dir / "B\xC3\xA4R.NAM").substr(0, 5), "\x04" "ANNA");
}

// Every signal that ends the program by default, from the keyboard or
// sent, finds the key mode in force and leaves the settings as they were.
TEST(RuflistTerminal, ASignalAtThePromptPutsTheSettingsBack) {
  struct Case {
    int signal_number;
    /// Typed instead of sent, when not empty.
    const char* keys;
  };
  const Case cases[] = {
      {SIGINT, "\x03"}, {SIGQUIT, "\x1c"}, {SIGTERM, ""}, {SIGHUP, ""},   {SIGUSR1, ""},
      {SIGUSR2, ""},    {SIGALRM, ""},    {SIGVTALRM, ""}, {SIGPROF, ""}, {SIGXCPU, ""},
  };
  for (const Case& c : cases) {
    e2e::TempDir dir;
    TerminalSession s(dir.path(), {});
    ASSERT_TRUE(s.started());
    const termios& before = s.initial();
    ASSERT_TRUE(s.WaitForOutput(kPrompt)) << s.out();
    ASSERT_TRUE(s.WaitForSettings(KeyMode));
    if (*c.keys != '\0') {
      s.Type(c.keys);
    } else {
      s.Signal(c.signal_number);
    }
    EXPECT_EQ(s.Finish(), 128 + c.signal_number) << strsignal(c.signal_number);
    EXPECT_TRUE(SameSettings(before, s.Settings())) << strsignal(c.signal_number);
    EXPECT_FALSE(e2e::Exists(dir / "NAMEN.NAM"));
  }
}

TEST(RuflistTerminal, TheRunTimeErrorStopPutsTheSettingsBack) {
  e2e::TempDir dir;
  e2e::WriteFile(dir / "NAMEN.TXT", "Anna\r\n");
  // The printer is missing, so the first printer listing line stops the run.
  TerminalSession s(dir.path(), {"/D", "namen"});
  ASSERT_TRUE(s.started());
  const termios& before = s.initial();
  ASSERT_TRUE(s.WaitForOutput(kPrompt)) << s.out();
  ASSERT_TRUE(s.WaitForSettings(KeyMode));
  s.Type("w");
  EXPECT_EQ(s.Finish(), 2) << s.out();
  EXPECT_NE(s.out().find("ruflist: Schreiben von /nonexistent/printer fehlgeschlagen"), std::string::npos)
      << s.out();
  EXPECT_TRUE(SameSettings(before, s.Settings()));
}

// ruflist started by a small job-control shell on a pseudo-terminal, so
// that Ctrl-Z stops it (its process group is not orphaned) and "fg" goes
// on with it, as in an interactive shell.
class JobControlSession : public PtyScreen {
 public:
  JobControlSession(const std::string& cwd, const std::vector<std::string>& args) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    slave_name_ = ::ptsname(master_);
    initial_ = Settings();
    int to_test[2], to_shell[2];
    if (::pipe(to_test) != 0 || ::pipe(to_shell) != 0) return;
    shell_ = ::fork();
    if (shell_ == 0) {
      ::close(to_test[0]);
      ::close(to_shell[1]);
      ::_exit(Shell(cwd, args, to_test[1], to_shell[0]));
    }
    ::close(to_test[1]);
    ::close(to_shell[0]);
    from_shell_ = to_test[0];
    to_shell_ = to_shell[1];
    // The shell's first report is the job's process id; a shell that could
    // not start it closes the pipe instead.
    if (::read(from_shell_, &job_, sizeof job_) != static_cast<ssize_t>(sizeof job_)) job_ = -1;
  }

  ~JobControlSession() {
    // The job first: killing the shell alone would leave it behind when it
    // hangs.
    if (job_ > 0 && !job_ended_) ::kill(job_, SIGKILL);
    if (shell_ > 0) {
      ::kill(shell_, SIGKILL);
      ::waitpid(shell_, nullptr, 0);
    }
    for (int fd : {from_shell_, to_shell_})
      if (fd >= 0) ::close(fd);
  }

  bool started() const { return shell_ > 0 && job_ > 0; }

  // The shell's next report: 'S' when the job stopped, then, after Fg, the
  // job's exit status (128 + signal when one ended it); -1 when none came
  // within kPatience.
  int NextReport() {
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
      pollfd p{from_shell_, POLLIN, 0};
      if (::poll(&p, 1, 50) > 0) break;
      if (std::chrono::steady_clock::now() > deadline) return -1;
      Drain(0);
    }
    unsigned char report;
    if (::read(from_shell_, &report, 1) != 1) return -1;
    if (report != 'S') job_ended_ = true;
    return report;
  }

  // Puts the shell's own settings in force, as a shell does when it takes
  // the terminal back, then brings the job to the foreground again.
  void Fg() { ASSERT_EQ(::write(to_shell_, "f", 1), 1); }

 private:
  // The shell, in the forked child: a session of its own on the terminal,
  // the job in a process group of its own in the foreground.
  int Shell(const std::string& cwd, const std::vector<std::string>& args, int report, int orders) {
    ::setsid();
    int tty = ::open(slave_name_.c_str(), O_RDWR);
    if (tty < 0) return 120;
    ::signal(SIGTTOU, SIG_IGN);
    termios own;
    ::tcgetattr(tty, &own);
    pid_t job = ::fork();
    if (job == 0) {
      // The job takes the foreground itself as well, as shells do, so that
      // ruflist never starts in the background when it runs before the
      // shell's own tcsetpgrp (it would be stopped at its first tcsetattr).
      ::setpgid(0, 0);
      ::tcsetpgrp(tty, ::getpid());
      ::signal(SIGTTOU, SIG_DFL);
      for (int fd = 0; fd <= 2; ++fd) ::dup2(tty, fd);
      ExecRuflist(cwd, args);
    }
    if (job < 0 || ::write(report, &job, sizeof job) != static_cast<ssize_t>(sizeof job)) {
      ::close(tty);
      return 125;
    }
    ::setpgid(job, job);
    ::tcsetpgrp(tty, job);
    for (;;) {
      int status = 0;
      if (::waitpid(job, &status, WUNTRACED) != job) return 121;
      if (WIFSTOPPED(status)) {
        ::tcsetpgrp(tty, ::getpgrp());
        if (::write(report, "S", 1) != 1) return 122;
        char order;
        if (::read(orders, &order, 1) != 1) return 123;
        ::tcsetattr(tty, TCSANOW, &own);
        ::tcsetpgrp(tty, job);
        ::kill(-job, SIGCONT);
        continue;
      }
      unsigned char code =
          static_cast<unsigned char>(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
      if (::write(report, &code, 1) != 1) return 124;
      return 0;
    }
  }

  pid_t shell_ = -1;
  /// The job, ruflist, a child of the shell.
  pid_t job_ = -1;
  /// True once the shell has reported the job's end.
  bool job_ended_ = false;
  int from_shell_ = -1;
  int to_shell_ = -1;
};

// Ctrl-Z at the gender prompt and "fg": while stopped the terminal has the
// user's settings; once continued the key mode is in force again, so "m"
// is taken at once and not echoed.
TEST(RuflistTerminal, CtrlZAndFgAtThePromptKeepTheKeyMode) {
  e2e::TempDir dir;
  e2e::WriteFile(dir / "NAMEN.TXT", "Anna\r\n");
  JobControlSession s(dir.path(), {"namen"});
  ASSERT_TRUE(s.started());
  const termios& before = s.initial();
  ASSERT_TRUE(s.WaitForOutput(kPrompt)) << s.out();
  ASSERT_TRUE(s.WaitForSettings(KeyMode));
  s.Type("\x1a");
  ASSERT_EQ(s.NextReport(), 'S') << s.out();
  EXPECT_TRUE(SameSettings(before, s.Settings()));
  s.Fg();
  ASSERT_TRUE(s.WaitForSettings(KeyMode));
  s.Type("m");
  EXPECT_EQ(s.NextReport(), 0) << s.out();
  EXPECT_TRUE(s.WaitForOutput(kPrompt + "M\r")) << s.out();
  EXPECT_TRUE(SameSettings(before, s.Settings()));
  EXPECT_EQ(e2e::ReadFile(dir / "NAMEN.NAM").substr(0, 5), "\x04" "ANNA");
}

// Ctrl-Z and "fg" while a question waits: once continued, the question is
// shown again on a new line, and the answer is taken as before.
TEST(RuflistTerminal, CtrlZAndFgShowTheQuestionAgain) {
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string question;
    bool (*mode)(const termios&);
    std::string answer;
  } cases[] = {
      {"gender", {"namen"}, kPrompt, KeyMode, "m"},
      {"file name", {"/M"}, "Dateiname : ", LineMode, "namen\r"},
  };
  for (const auto& c : cases) {
    e2e::TempDir dir;
    e2e::WriteFile(dir / "NAMEN.TXT", "Anna\r\n");
    JobControlSession s(dir.path(), c.args);
    ASSERT_TRUE(s.started()) << c.what;
    ASSERT_TRUE(s.WaitForOutput(c.question)) << c.what << ": " << s.out();
    ASSERT_TRUE(s.WaitForSettings(c.mode)) << c.what;
    const size_t stopped_at = s.out().size();
    s.Type("\x1a");
    ASSERT_EQ(s.NextReport(), 'S') << c.what << ": " << s.out();
    s.Fg();
    // The screen's CR LF, through the terminal's output processing.
    EXPECT_TRUE(s.WaitForOutput("\r\r\n" + c.question, stopped_at)) << c.what << ": " << s.out();
    ASSERT_TRUE(s.WaitForSettings(c.mode)) << c.what;
    s.Type(c.answer);
    EXPECT_EQ(s.NextReport(), 0) << c.what << ": " << s.out();
    EXPECT_EQ(e2e::ReadFile(dir / "NAMEN.NAM").substr(0, 5), "\x04" "ANNA") << c.what;
  }
}

}  // namespace
