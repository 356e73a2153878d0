// SPDX-License-Identifier: MIT
// ruflist ended by a signal in the middle of a long conversion: the name
// file holds whole records, the first ones of the list, whenever it ends.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/e2e.h"

namespace {

// Starts ruflist /W namen in `dir`, with the screen and the keyboard on
// /dev/null.
pid_t StartRuflist(const std::string& dir) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    int null_fd = ::open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2; ++fd) ::dup2(null_fd, fd);
    ::setenv("RUFLIST_PRINTER", "/nonexistent/printer", 1);
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    ::execl(RUFLIST_PATH, RUFLIST_PATH, "/W", "namen", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

// The i-th name of the list, its digits written as letters (a "2" would
// mark the stress).
std::string NameNumber(long i) {
  std::string letters = std::to_string(i);
  for (char& c : letters) c = static_cast<char>('A' + (c - '0'));
  return "Name" + letters;
}

off_t SizeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

TEST(RuflistInterrupted, EveryEndLeavesWholeRecords) {
  e2e::TempDir dir;
  // Long enough to be caught at work: a few hundred milliseconds.
  const int count = 8000000;
  {
    std::ofstream text(dir / "NAMEN.TXT", std::ios::binary);
    std::string block;
    for (int i = 0; i < count; ++i) {
      block += NameNumber(i) + "\r\n";
      if (block.size() > (1 << 20)) {
        text << block;
        block.clear();
      }
    }
    text << block;
  }
  const std::string name_file = dir / "NAMEN.NAM";
  struct Moment {
    int signal_number;
    /// The signal is sent once the name file has at least this many bytes.
    off_t at_size;
  };
  const Moment moments[] = {
      {SIGINT, 0},           {SIGTERM, 0},          {SIGINT, 1},          {SIGTERM, 100000},
      {SIGINT, 1000000},     {SIGTERM, 10000000},   {SIGINT, 50000000},   {SIGTERM, 100000000},
  };
  int caught = 0;
  for (const Moment& m : moments) {
    ::unlink(name_file.c_str());
    pid_t pid = StartRuflist(dir.path());
    ASSERT_GT(pid, 0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (SizeOf(name_file) < m.at_size && std::chrono::steady_clock::now() < deadline) {
      if (::waitpid(pid, nullptr, WNOHANG) == pid) break;
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ::kill(pid, m.signal_number);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), m.signal_number);
      ++caught;
    }
    off_t size = SizeOf(name_file);
    if (size < 0) continue;  // ended before the name file was created
    EXPECT_EQ(size % 18, 0) << "signal " << m.signal_number << " at " << m.at_size << " bytes";
    // The records are the first of the list, and the last one whole.
    if (size >= 18) {
      std::string last(18, '\0');
      std::ifstream in(name_file, std::ios::binary);
      in.seekg(size - 18);
      in.read(last.data(), 18);
      std::string expected = NameNumber(size / 18 - 1);
      for (char& c : expected) c = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
      EXPECT_EQ(last.substr(0, 1 + expected.size()), static_cast<char>(expected.size()) + expected);
      EXPECT_EQ(last.substr(16), "\x02\x01");
    }
  }
  // Most moments must find the run still at work, or the test says nothing.
  EXPECT_GE(caught, 5);
}

}  // namespace
