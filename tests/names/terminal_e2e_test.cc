// ruflist on a real terminal: a pseudo-terminal whose other side the test
// types into.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>

#include "tests/support/e2e.h"

namespace {

// One ruflist run on a pseudo-terminal.
class TerminalSession {
 public:
  TerminalSession(const std::string& cwd, const std::vector<std::string>& args) {
    char name[256];
    pid_ = ::forkpty(&master_, name, nullptr, nullptr);
    if (pid_ == 0) {
      if (::chdir(cwd.c_str()) != 0) ::_exit(126);
      ::setenv("LC_ALL", "C.UTF-8", 1);
      ::setenv("RUFLIST_PRINTER", "/nonexistent/printer", 1);
      std::vector<char*> argv{const_cast<char*>(RUFLIST_PATH)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(RUFLIST_PATH, argv.data());
      ::_exit(127);
    }
    slave_name_ = name;
  }

  ~TerminalSession() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }

  bool started() const { return pid_ > 0; }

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

  // Waits until `done` holds for the settings; false after 10 seconds.
  bool WaitForSettings(const std::function<bool(const termios&)>& done) {
    for (int i = 0; i < 1000; ++i) {
      if (done(Settings())) return true;
      Drain(10);
    }
    return false;
  }

  // Reads what the program shows until `text` has appeared.
  bool WaitForOutput(const std::string& text) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (out_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline || !Drain(50)) return false;
    }
    return true;
  }

  void Type(const std::string& keys) { ASSERT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size())); }

  // Reads the rest of the output and the exit status (128 + signal).
  int Finish() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline && Drain(50)) {
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  const std::string& out() const { return out_; }

 private:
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

  pid_t pid_ = -1;
  int master_ = -1;
  bool reaped_ = false;
  std::string slave_name_;
  std::string out_;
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
  termios before = s.Settings();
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

TEST(RuflistTerminal, CtrlCAtThePromptPutsTheSettingsBack) {
  e2e::TempDir dir;
  TerminalSession s(dir.path(), {});
  ASSERT_TRUE(s.started());
  termios before = s.Settings();
  ASSERT_TRUE(s.WaitForOutput(kPrompt)) << s.out();
  ASSERT_TRUE(s.WaitForSettings(KeyMode));
  s.Type("\x03");
  EXPECT_EQ(s.Finish(), 128 + SIGINT);
  EXPECT_TRUE(SameSettings(before, s.Settings()));
  EXPECT_FALSE(e2e::Exists(dir / "NAMEN.NAM"));
}

TEST(RuflistTerminal, TheRunTimeErrorStopPutsTheSettingsBack) {
  e2e::TempDir dir;
  e2e::WriteFile(dir / "NAMEN.TXT", "Anna\r\n");
  // The printer is missing, so the first printer listing line stops the run.
  TerminalSession s(dir.path(), {"/D", "namen"});
  ASSERT_TRUE(s.started());
  termios before = s.Settings();
  ASSERT_TRUE(s.WaitForOutput(kPrompt)) << s.out();
  ASSERT_TRUE(s.WaitForSettings(KeyMode));
  s.Type("w");
  EXPECT_EQ(s.Finish(), 2) << s.out();
  EXPECT_NE(s.out().find("ruflist: Schreiben von /nonexistent/printer fehlgeschlagen"), std::string::npos)
      << s.out();
  EXPECT_TRUE(SameSettings(before, s.Settings()));
}

}  // namespace
