// SPDX-License-Identifier: MIT
// How the four programs treat the files they replace, run as a user and as
// an attacker would: links in shared folders, other users' files and
// modes, the lock of the runs on one file, leftovers of killed runs, and
// the failures that are reported. Cases of a second user run as root and
// drop to uid 65534 for the other one.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <string>
#include <vector>

#include "tests/support/e2e.h"

namespace {

using Names = std::vector<std::string>;

const std::string kSource = "Aussage\r\n   Wer VERB : 0 |\r\n#\r\nWer\r\n   _Anna 2 2 0 0 0\r\n#\r\n";
const std::string kNames = "Anna\r\nBert\r\n";
constexpr uid_t kOtherUser = 65534;

// One program's run that replaces a file: what it is called with, the
// file it replaces, the inputs it needs and the message that says the
// file cannot be made.
struct Replacer {
  const char* name;
  std::string program;
  Names args;
  std::string target;
  std::string refused;
};

std::vector<Replacer> Replacers() {
  return {
      {"umsetzen", UMSETZEN, {"x"}, "X.GRA", "Diskettenfehler"},
      {"ruflist", RUFLIST, {"/M", "x"}, "X.NAM", "Dateifehler!"},
      {"wortklassen", GRAMMATIK, {"wortklassen", "IN.GRA", "X.GRA"}, "X.GRA", "X.GRA kann nicht geschrieben werden"},
  };
}

// Puts the inputs of every replacer into `dir`.
void WriteInputs(const std::string& dir) {
  e2e::WriteFile(dir + "/X.BGR", kSource);
  e2e::WriteFile(dir + "/X.TXT", kNames);
  e2e::RunOptions in_dir;
  in_dir.cwd = dir;
  ASSERT_EQ(e2e::Run(UMSETZEN, {"x"}, in_dir).status, 0);
  ASSERT_EQ(rename((dir + "/X.GRA").c_str(), (dir + "/IN.GRA").c_str()), 0);
}

e2e::RunResult RunIn(const std::string& dir, const Replacer& r, bool as_other_user = false) {
  e2e::RunOptions options;
  options.cwd = dir;
  options.env = {{"LC_ALL", "C"}};
  if (!as_other_user) return e2e::Run(r.program, r.args, options);
  Names args = {"--reuid=65534", "--regid=65534", "--clear-groups", r.program};
  args.insert(args.end(), r.args.begin(), r.args.end());
  return e2e::Run("/usr/bin/setpriv", args, options);
}

bool Mentions(const e2e::RunResult& r, const std::string& text) {
  return r.out.find(text) != std::string::npos || r.err.find(text) != std::string::npos;
}

struct stat Stat(const std::string& path) {
  struct stat st = {};
  lstat(path.c_str(), &st);
  return st;
}

// A folder that another user can enter; `mode` as given.
std::string Folder(const e2e::TempDir& dir, const std::string& name, mode_t mode) {
  std::string path = dir / name;
  EXPECT_EQ(mkdir(path.c_str(), 0700), 0);
  EXPECT_EQ(chmod(path.c_str(), mode), 0);
  EXPECT_EQ(chmod(dir.path().c_str(), 0755), 0);
  return path;
}

#define NEEDS_ROOT()                                                      \
  do {                                                                    \
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user (uid 65534)"; \
  } while (false)

// In a sticky folder that everyone may write, a link of another user is
// not followed: root's own file behind it stays as it is.
TEST(SharedFolder, ALinkOfAnotherUserIsNotFollowed) {
  NEEDS_ROOT();
  for (const Replacer& r : Replacers()) {
    e2e::TempDir dir;
    const std::string pub = Folder(dir, "pub", 01777), victim = Folder(dir, "victim", 0700);
    e2e::WriteFile(victim + "/only-root.conf", "secret\n");
    ASSERT_EQ(chmod((victim + "/only-root.conf").c_str(), 0600), 0);
    WriteInputs(pub);
    const std::string link = pub + "/" + r.target;
    ASSERT_EQ(e2e::Run("/usr/bin/setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "ln", "-s",
                                            "../victim/only-root.conf", link})
                  .status,
              0);
    ASSERT_EQ(Stat(link).st_uid, kOtherUser);
    const e2e::RunResult run = RunIn(pub, r);
    EXPECT_TRUE(Mentions(run, r.refused)) << r.name << ": " << run.out << run.err;
    EXPECT_EQ(e2e::ReadFile(victim + "/only-root.conf"), "secret\n") << r.name;
    EXPECT_TRUE(S_ISLNK(Stat(link).st_mode)) << r.name;
    EXPECT_EQ(e2e::ListDir(pub), (Names{"IN.GRA", "X.BGR", r.target, "X.TXT"})) << r.name;
  }
}

// Links are followed as the system would: 40 of them lead to the file, 41
// are a loop.
TEST(Links, FortyAreFollowedAndFortyOneRefused) {
  for (int links : {1, 40, 41}) {
    e2e::TempDir dir;
    WriteInputs(dir.path());
    e2e::WriteFile(dir / "real.gra", "old\n");
    std::string to = "real.gra";
    for (int k = links; k >= 1; --k) {
      const std::string name = k == 1 ? "X.GRA" : "l" + std::to_string(k);
      ASSERT_EQ(symlink(to.c_str(), (dir / name).c_str()), 0);
      to = name;
    }
    const Replacer r = Replacers()[0];
    const e2e::RunResult run = RunIn(dir.path(), r);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(S_ISLNK(Stat(dir / "X.GRA").st_mode)) << links;
    if (links <= 40) {
      EXPECT_NE(e2e::ReadFile(dir / "real.gra"), "old\n") << links;
      EXPECT_FALSE(Mentions(run, r.refused)) << links;
    } else {
      EXPECT_EQ(e2e::ReadFile(dir / "real.gra"), "old\n") << links;
      EXPECT_TRUE(Mentions(run, r.refused)) << links;
    }
  }
}

// A file the user may not write is not replaced; silben, which keeps the
// old grammar as the backup, needs only the folder.
TEST(Protections, AFileTheUserMayNotWriteStays) {
  NEEDS_ROOT();
  for (const Replacer& r : Replacers()) {
    for (const char* kind : {"mode 0444", "another user's"}) {
      e2e::TempDir dir;
      const std::string own = Folder(dir, "own", 0777);
      WriteInputs(own);
      e2e::WriteFile(own + "/" + r.target, "old\n");
      if (std::string(kind) == "mode 0444") {
        ASSERT_EQ(chown((own + "/" + r.target).c_str(), kOtherUser, kOtherUser), 0);
        ASSERT_EQ(chmod((own + "/" + r.target).c_str(), 0444), 0);
      }
      const e2e::RunResult run = RunIn(own, r, /*as_other_user=*/true);
      EXPECT_TRUE(Mentions(run, r.refused)) << r.name << ", " << kind << ": " << run.out << run.err;
      EXPECT_EQ(e2e::ReadFile(own + "/" + r.target), "old\n") << r.name << ", " << kind;
      EXPECT_EQ(e2e::ListDir(own), (Names{"IN.GRA", "X.BGR", r.target, "X.TXT"})) << r.name << ", " << kind;
    }
  }
  e2e::TempDir dir;
  const std::string own = Folder(dir, "own", 0777);
  WriteInputs(own);
  ASSERT_EQ(e2e::Run(GRAMMATIK, {"wortklassen", own + "/IN.GRA", own + "/X.GRA"}).status, 0);
  ASSERT_EQ(chown((own + "/X.GRA").c_str(), kOtherUser, kOtherUser), 0);
  ASSERT_EQ(chmod((own + "/X.GRA").c_str(), 0444), 0);
  const std::string before = e2e::ReadFile(own + "/X.GRA");
  const e2e::RunResult run = RunIn(own, {"silben", SILBEN, {"x"}, "X.GRA", "Diskfehler"}, true);
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(Mentions(run, "Diskfehler")) << run.out;
  EXPECT_EQ(e2e::ReadFile(own + "/X.BAK"), before);
  EXPECT_EQ(Stat(own + "/X.GRA").st_mode & 07777, 0444u);
}

// The new file keeps the old one's permission bits, never setuid, setgid
// or sticky, and its owner and group where the run may set them (root).
TEST(Protections, SpecialBitsGoAndTheOwnerStays) {
  NEEDS_ROOT();
  for (const Replacer& r : Replacers()) {
    e2e::TempDir dir;
    WriteInputs(dir.path());
    const std::string target = dir / r.target;
    e2e::WriteFile(target, "old\n");
    ASSERT_EQ(chown(target.c_str(), kOtherUser, kOtherUser), 0);
    ASSERT_EQ(chmod(target.c_str(), 07755), 0);
    EXPECT_EQ(RunIn(dir.path(), r).status, 0) << r.name;
    ASSERT_NE(e2e::ReadFile(target), "old\n") << r.name;
    const struct stat st = Stat(target);
    EXPECT_EQ(st.st_mode & 07777, 0755u) << r.name;
    EXPECT_EQ(st.st_uid, kOtherUser) << r.name;
    EXPECT_EQ(st.st_gid, kOtherUser) << r.name;
  }
}

// grammatik bauen makes NAME.BAK anew; it gets the grammar's bits, owner
// and group, as the grammar that silben keeps as its backup has them, not
// those of the older backup nor the umask's: a grammar of mode 0600 gets
// no backup that others may read.
TEST(Protections, BauensBackupHasTheGrammarsBits) {
  const struct {
    mode_t grammar;
    bool old_backup;
  } cases[] = {{0600, false}, {0640, true}, {0604, false}};
  for (const auto& c : cases) {
    e2e::TempDir dir;
    WriteInputs(dir.path());
    ASSERT_EQ(rename((dir / "IN.GRA").c_str(), (dir / "X.GRA").c_str()), 0);
    ASSERT_EQ(chmod((dir / "X.GRA").c_str(), c.grammar), 0);
    const bool root = geteuid() == 0;
    if (root) {
      ASSERT_EQ(chown((dir / "X.GRA").c_str(), kOtherUser, kOtherUser), 0);
    }
    if (c.old_backup) e2e::WriteFile(dir / "X.BAK", "older\n");
    e2e::RunOptions options;
    options.cwd = dir.path();
    ASSERT_EQ(e2e::Run(GRAMMATIK, {"bauen", "x"}, options).status, 0);
    const struct stat st = Stat(dir / "X.BAK");
    EXPECT_EQ(st.st_mode & 07777, c.grammar) << std::oct << c.grammar;
    if (root) {
      EXPECT_EQ(st.st_uid, kOtherUser) << std::oct << c.grammar;
    }
  }
}

// A new file has 0666 less the umask, whatever the umask.
TEST(Protections, ANewFileHasTheUmasksBits) {
  struct Case {
    mode_t mask, mode;
  } cases[] = {{022, 0644}, {002, 0664}, {077, 0600}, {0, 0666}};
  for (const Replacer& r : Replacers()) {
    for (const Case& c : cases) {
      e2e::TempDir dir;
      WriteInputs(dir.path());
      const mode_t before = umask(c.mask);
      const e2e::RunResult run = RunIn(dir.path(), r);
      umask(before);
      EXPECT_EQ(run.status, 0) << r.name;
      EXPECT_EQ(Stat(dir / r.target).st_mode & 07777, c.mode) << r.name << " under umask " << std::oct << c.mask;
    }
  }
}

// A program started in the background, its standard error in a file.
class Background {
 public:
  Background(const std::string& dir, const Replacer& r) : err_(dir + "/../" + r.name + ".err") {
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);
      const int err = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(err, 2);
      if (chdir(dir.c_str()) != 0) _exit(126);
      std::vector<char*> argv;
      std::string program = r.program;
      argv.push_back(program.data());
      Names args = r.args;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
  }
  ~Background() {
    if (pid_ > 0 && status_ < 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
  }
  /// Waits up to five seconds for standard error to hold something.
  bool SaysSomething() {
    for (int i = 0; i < 500; ++i) {
      if (e2e::Exists(err_) && !e2e::ReadFile(err_).empty()) return true;
      Pause(10);
    }
    return false;
  }
  std::string Err() const { return e2e::ReadFile(err_); }
  int Wait() {
    int status = 0;
    if (status_ < 0 && waitpid(pid_, &status, 0) == pid_)
      status_ = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    return status_;
  }
  bool Running() {
    int status = 0;
    return status_ < 0 && waitpid(pid_, &status, WNOHANG) == 0;
  }
  void Signal(int number) { kill(pid_, number); }
  static void Pause(long ms) {
    const struct timespec t = {0, ms * 1000 * 1000};
    nanosleep(&t, nullptr);
  }

 private:
  std::string err_;
  pid_t pid_ = -1;
  int status_ = -1;
};

// Another run's lock: an open-file-description write lock on the file.
int HoldLock(const std::string& path) {
  // Not handed to the programs started: the lock would live on in them.
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  struct flock whole = {};
  whole.l_type = F_WRLCK;
  EXPECT_EQ(fcntl(fd, F_OFD_SETLK, &whole), 0) << path;
  return fd;
}

std::string WaitLine(const Replacer& r) {
  const std::string program = r.name == std::string("wortklassen") ? "grammatik" : r.name;
  return program + ": wartet auf einen anderen Lauf, der " + r.target + " ersetzt\n";
}

// Every program waits for a run that holds the lock, says so once, writes
// nothing meanwhile, and goes on when it is released.
TEST(Lock, EveryProgramWaitsForTheRunThatHoldsIt) {
  for (const Replacer& r : Replacers()) {
    e2e::TempDir dir;
    const std::string work = Folder(dir, "work", 0755);
    WriteInputs(work);
    e2e::WriteFile(work + "/" + r.target, "old\n");
    const int held = HoldLock(work + "/" + r.target);
    Background run(work, r);
    ASSERT_TRUE(run.SaysSomething()) << r.name;
    Background::Pause(200);
    EXPECT_TRUE(run.Running()) << r.name;
    EXPECT_EQ(e2e::ReadFile(work + "/" + r.target), "old\n") << r.name;
    EXPECT_EQ(e2e::ListDir(work), (Names{"IN.GRA", "X.BGR", r.target, "X.TXT"})) << r.name;
    close(held);
    EXPECT_EQ(run.Wait(), 0) << r.name;
    EXPECT_EQ(run.Err(), WaitLine(r)) << r.name;
    EXPECT_NE(e2e::ReadFile(work + "/" + r.target), "old\n") << r.name;
  }
}

// grammatik bauen says that it waits in the form of its other messages:
// the line of the other programs, or under --format=json an object of its
// kind, so that standard error stays JSON.
TEST(Lock, BauenSaysItWaitsAsItsOtherMessages) {
  const struct {
    const char* format;
    std::string first_line;
  } cases[] = {
      {"--format=text", "grammatik: wartet auf einen anderen Lauf, der X.GRA ersetzt"},
      {"--format=json",
       "{\"file\":\"X.GRA\",\"id\":\"wartet-auf-anderen-lauf\",\"message\":\"wartet auf einen anderen Lauf, der "
       "X.GRA ersetzt\",\"severity\":\"note\",\"version\":1}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    e2e::TempDir dir;
    const std::string work = Folder(dir, "work", 0755);
    WriteInputs(work);
    e2e::WriteFile(work + "/X.GRA", "old\n");
    const int held = HoldLock(work + "/X.GRA");
    Background run(work, {"bauen", GRAMMATIK, {"bauen", c.format, "x"}, "X.GRA", ""});
    ASSERT_TRUE(run.SaysSomething());
    Background::Pause(100);
    EXPECT_EQ(run.Err(), c.first_line + "\n");
    EXPECT_EQ(e2e::ReadFile(work + "/X.GRA"), "old\n");
    close(held);
    EXPECT_EQ(run.Wait(), 0);
    const std::string err = run.Err();
    EXPECT_TRUE(err.starts_with(c.first_line + "\n")) << err;
    if (c.format == std::string("--format=json")) {
      // After it, the closing object alone.
      const std::string rest = err.substr(c.first_line.size() + 1);
      EXPECT_TRUE(rest.starts_with("{\"") && rest.ends_with("}\n") && rest.find('\n') == rest.size() - 1) << err;
      EXPECT_NE(rest.find("\"built\":true"), std::string::npos) << err;
    }
    EXPECT_NE(e2e::ReadFile(work + "/X.GRA"), "old\n");
  }
}

// The run that held the lock put a new file in place and still holds it:
// the waiting run waits on, for the file the name holds now, without a
// second line.
TEST(Lock, AfterTheWaitTheLockIsTakenOnTheFileTheNameHoldsNow) {
  const Replacer r = Replacers()[0];
  e2e::TempDir dir;
  const std::string work = Folder(dir, "work", 0755);
  WriteInputs(work);
  e2e::WriteFile(work + "/X.GRA", "old\n");
  const int first = HoldLock(work + "/X.GRA");
  Background run(work, r);
  ASSERT_TRUE(run.SaysSomething());
  e2e::WriteFile(work + "/new", "other run\n");
  const int second = HoldLock(work + "/new");
  ASSERT_EQ(rename((work + "/new").c_str(), (work + "/X.GRA").c_str()), 0);
  close(first);
  Background::Pause(300);
  EXPECT_TRUE(run.Running());
  EXPECT_EQ(e2e::ReadFile(work + "/X.GRA"), "other run\n");
  close(second);
  EXPECT_EQ(run.Wait(), 0);
  EXPECT_EQ(run.Err(), WaitLine(r));
  EXPECT_NE(e2e::ReadFile(work + "/X.GRA"), "other run\n");
}

// The file a run decided to replace is the one it replaces: a name or a
// folder changed while the run waits for the lock leads it nowhere else.
// A target swapped for a link to the run's own input is no regular file
// any more (the can't-create message, the input untouched); a folder
// swapped for a link to another one still gets the new file in the folder
// the run holds.
TEST(Lock, WhatChangesDuringTheWaitChangesNotTheFileReplaced) {
  const struct {
    const char* name;
    std::string input;
  } inputs[] = {{"umsetzen", "X.BGR"}, {"ruflist", "X.TXT"}, {"wortklassen", "IN.GRA"}};
  for (const Replacer& r : Replacers()) {
    const auto input = std::find_if(std::begin(inputs), std::end(inputs),
                                    [&](const auto& i) { return i.name == std::string(r.name); })->input;
    e2e::TempDir dir;
    const std::string work = Folder(dir, "work", 0755);
    const auto in_work = [&](const std::string& name) { return std::string(work).append("/").append(name); };
    WriteInputs(work);
    e2e::WriteFile(in_work(r.target), "old\n");
    const std::string before = e2e::ReadFile(in_work(input));
    const int held = HoldLock(in_work(r.target));
    Background run(work, r);
    ASSERT_TRUE(run.SaysSomething()) << r.name;
    ASSERT_EQ(symlink(input.c_str(), in_work("swap").c_str()), 0);
    ASSERT_EQ(rename(in_work("swap").c_str(), in_work(r.target).c_str()), 0);
    close(held);
    run.Wait();
    EXPECT_EQ(e2e::ReadFile(in_work(input)), before) << r.name;
    EXPECT_TRUE(S_ISLNK(Stat(in_work(r.target)).st_mode)) << r.name;
    EXPECT_EQ(e2e::ListDir(work), (Names{"IN.GRA", "X.BGR", r.target, "X.TXT"})) << r.name;
  }
  e2e::TempDir dir;
  const std::string work = Folder(dir, "work", 0755);
  const std::string sub = Folder(dir, "work/sub", 0755), other = Folder(dir, "other", 0755);
  WriteInputs(sub);
  e2e::WriteFile(sub + "/X.GRA", "old\n");
  e2e::WriteFile(other + "/X.GRA", "other\n");
  const int held = HoldLock(sub + "/X.GRA");
  Background run(work, {"umsetzen", UMSETZEN, {"sub/x"}, "X.GRA", ""});
  ASSERT_TRUE(run.SaysSomething());
  ASSERT_EQ(rename(sub.c_str(), (work + "/held").c_str()), 0);
  ASSERT_EQ(symlink("../other", sub.c_str()), 0);
  close(held);
  EXPECT_EQ(run.Wait(), 0);
  EXPECT_EQ(e2e::ReadFile(other + "/X.GRA"), "other\n");
  EXPECT_EQ(e2e::ListDir(other), Names{"X.GRA"});
  EXPECT_NE(e2e::ReadFile(work + "/held/X.GRA"), "old\n");
  EXPECT_EQ(e2e::ListDir(work + "/held"), (Names{"IN.GRA", "X.BGR", "X.GRA", "X.TXT"}));
}

// A reader's lock (flock by anyone who can open the file) holds no run up,
// and Ctrl-C while a run waits ends it as the signal does, leaving nothing.
TEST(Lock, OnlyAWriterHoldsARunUpAndCtrlCEndsTheWait) {
  const Replacer r = Replacers()[0];
  {
    e2e::TempDir dir;
    WriteInputs(dir.path());
    e2e::WriteFile(dir / "X.GRA", "old\n");
    const int reader = open((dir / "X.GRA").c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(flock(reader, LOCK_EX), 0);
    e2e::RunOptions quick;
    quick.cwd = dir.path();
    quick.timeout_seconds = 10;
    const e2e::RunResult run = e2e::Run(r.program, r.args, quick);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    close(reader);
  }
  e2e::TempDir dir;
  const std::string work = Folder(dir, "work", 0755);
  WriteInputs(work);
  e2e::WriteFile(work + "/X.GRA", "old\n");
  const int held = HoldLock(work + "/X.GRA");
  Background run(work, r);
  ASSERT_TRUE(run.SaysSomething());
  run.Signal(SIGINT);
  EXPECT_EQ(run.Wait(), 128 + SIGINT);
  close(held);
  EXPECT_EQ(e2e::ListDir(work), (Names{"IN.GRA", "X.BGR", "X.GRA", "X.TXT"}));
  EXPECT_EQ(e2e::ReadFile(work + "/X.GRA"), "old\n");
}

// Without /proc (a chroot, a container) a user whom the kernel does not let
// link a descriptor (its linkat refused, as older kernels do) could not
// name a file made without one: the new file is then made with a name from
// the start, and put in place.
TEST(NewFiles, WithoutProcAUserStillPutsTheNewFileInPlace) {
  NEEDS_ROOT();
#ifdef GW_SANITIZE
  GTEST_SKIP() << "the sanitizers' runtime needs /proc";
#endif
  const std::string no_proc = "umount -l /proc && test ! -e /proc/self";
  if (e2e::Run("/usr/bin/unshare", {"-m", "--propagation", "private", "sh", "-c", no_proc}).status != 0)
    GTEST_SKIP() << "needs a mount namespace of its own (unshare -m) to run without /proc";
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string asan_options = std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0";
  for (const Replacer& r : Replacers()) {
    if (r.program == GRAMMATIK) continue;  // It finds its word classes through /proc.
    e2e::TempDir dir;
    const std::string own = Folder(dir, "own", 0777);
    WriteInputs(own);
    Names args = {"-m", "--propagation", "private", "sh", "-c",
                  no_proc + " && asan=$1 && shift && exec setpriv --reuid=65534 --regid=65534 --clear-groups "
                            "env LD_PRELOAD=\"$0\" FAULT_FUNC=link FAULT_NTH=1 FAULT_ERRNO=ENOENT "
                            "ASAN_OPTIONS=\"$asan\" \"$@\"",
                  FAULT_INJECT_LIB, asan_options, r.program};
    args.insert(args.end(), r.args.begin(), r.args.end());
    e2e::RunOptions options;
    options.cwd = own;
    const e2e::RunResult run = e2e::Run("/usr/bin/unshare", args, options);
    EXPECT_EQ(run.status, 0) << r.name << ": " << run.err;
    EXPECT_FALSE(Mentions(run, r.refused)) << r.name << ": " << run.out;
    EXPECT_EQ(Stat(own + "/" + r.target).st_uid, kOtherUser) << r.name;
    EXPECT_EQ(e2e::ListDir(own), (Names{"IN.GRA", "X.BGR", r.target, "X.TXT"})) << r.name;
  }
}

// What killed runs left is removed by the next run of the program when its
// lock proves it dead and it is the running user's regular file; a live
// run's file, a link, another program's or another user's stay. No old
// target is needed, and a long name through a link counts as a short one.
TEST(Leftovers, OnlyDeadOnesOfTheRunningUserGo) {
  for (const bool long_name : {false, true}) {
    e2e::TempDir dir;
    WriteInputs(dir.path());
    const std::string target = long_name ? std::string(240, 'L') : "X.GRA";
    if (long_name) {
      ASSERT_EQ(symlink(target.c_str(), (dir / "X.GRA").c_str()), 0);
    }
    const auto name = [&](const char* tail) {
      const std::string full = target + tail;
      return full.size() <= 255 ? full : target.substr(0, 255 - std::string(tail).size()) + tail;
    };
    const std::string dead = name(".umsetzen-1.TMP"), alive = name(".umsetzen-2.TMP"),
                      link = name(".umsetzen-3.TMP"), other = name(".silben-1.TMP"), far = name(".umsetzen-6.TMP");
    for (const std::string& file : {dead, alive, other, far}) e2e::WriteFile(dir / file, "x");
    ASSERT_EQ(symlink("X.BGR", (dir / link).c_str()), 0);
    const int held = HoldLock(dir / alive);
    Names expected = {"IN.GRA", "X.BGR", "X.GRA", "X.TXT", alive, link, other};
    if (geteuid() == 0) {
      const std::string foreign = name(".umsetzen-4.TMP");
      e2e::WriteFile(dir / foreign, "x");
      ASSERT_EQ(chown((dir / foreign).c_str(), kOtherUser, kOtherUser), 0);
      expected.push_back(foreign);
    }
    if (long_name) expected.push_back(target);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(RunIn(dir.path(), Replacers()[0]).status, 0);
    close(held);
    EXPECT_EQ(e2e::ListDir(dir.path()), expected) << (long_name ? "long name" : "short name");
  }
}

// A refused second name (EPERM) gives silben's backup as a copy of the old
// grammar, on an inode of its own, synced before its rename.
TEST(Backup, ARefusedLinkGivesASyncedCopy) {
  e2e::TempDir dir, side;
  WriteInputs(dir.path());
  ASSERT_EQ(e2e::Run(GRAMMATIK, {"wortklassen", dir / "IN.GRA", dir / "K.GRA"}).status, 0);
  const std::string old = e2e::ReadFile(dir / "K.GRA");
  const ino_t old_inode = Stat(dir / "K.GRA").st_ino;
  e2e::RunOptions options;
  options.cwd = dir.path();
  options.env = {{"LD_PRELOAD", FAULT_INJECT_LIB}, {"FAULT_FUNC", "link"}, {"FAULT_NTH", "1"},
                 {"FAULT_ERRNO", "EPERM"},       {"FAULT_TRACE", side / "trace"}};
  const char* asan = std::getenv("ASAN_OPTIONS");
  options.env["ASAN_OPTIONS"] = std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0";
  const e2e::RunResult run = e2e::Run(SILBEN, {"k"}, options);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(e2e::ReadFile(dir / "K.BAK"), old);
  EXPECT_NE(Stat(dir / "K.BAK").st_ino, old_inode);
  const std::string trace = e2e::ReadFile(side / "trace");
  EXPECT_NE(trace.find("link"), std::string::npos);
  // The copy's last write, then its sync, then its rename onto K.BAK.
  const size_t rename = trace.find("-> K.BAK n=0 -> 0");
  ASSERT_NE(rename, std::string::npos) << trace;
  const size_t line = trace.rfind("\nrenameat ", rename);
  const std::string copy = trace.substr(line + 10, trace.find(" -> ", line) - line - 10);
  const size_t copy_link = trace.rfind("-> " + copy + " n=0 -> 0", rename);
  ASSERT_NE(copy_link, std::string::npos) << copy << "\n" << trace;
  const size_t link_line = trace.rfind("\nlinkat ", copy_link) + 8;
  const std::string unnamed = trace.substr(link_line, copy_link - 1 - link_line);
  const size_t write = trace.rfind("write fd ", copy_link);
  const size_t sync = trace.rfind("\nfsync fd ", copy_link);
  ASSERT_NE(sync, std::string::npos);
  EXPECT_LT(write, sync);
  const std::string sync_line = trace.substr(sync + 1, trace.find('\n', sync + 1) - sync - 1);
  EXPECT_NE(sync_line.find(unnamed), std::string::npos) << sync_line << " / " << unnamed;
}

// A grammar that is a link into another folder: the backup is made beside
// the link, the new grammar beside the file the link leads to, and each of
// the two folders is synced after the rename into it.
TEST(Backup, BothFoldersAreSyncedWhenTheGrammarIsALinkIntoAnother) {
  e2e::TempDir dir, side;
  const std::string work = Folder(dir, "work", 0755);
  const std::string held = Folder(dir, "held", 0755);
  WriteInputs(work);
  ASSERT_EQ(e2e::Run(GRAMMATIK, {"wortklassen", work + "/IN.GRA", held + "/REAL.GRA"}).status, 0);
  const std::string old = e2e::ReadFile(held + "/REAL.GRA");
  ASSERT_EQ(symlink("../held/REAL.GRA", (work + "/K.GRA").c_str()), 0);
  e2e::RunOptions options;
  options.cwd = work;
  options.env = {{"LD_PRELOAD", FAULT_INJECT_LIB}, {"FAULT_TRACE", side / "trace"}};
  const char* asan = std::getenv("ASAN_OPTIONS");
  options.env["ASAN_OPTIONS"] = std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0";
  const e2e::RunResult run = e2e::Run(SILBEN, {"k"}, options);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(e2e::ReadFile(work + "/K.BAK"), old);
  EXPECT_TRUE(S_ISLNK(Stat(work + "/K.GRA").st_mode));
  const std::string trace = e2e::ReadFile(side / "trace");
  const struct {
    std::string renamed;
    std::string folder;
  } steps[] = {{"K.BAK", work}, {"REAL.GRA", held}};
  for (const auto& step : steps) {
    const size_t rename = trace.find("-> " + step.renamed + " n=0 -> 0\n");
    ASSERT_NE(rename, std::string::npos) << step.renamed << "\n" << trace;
    char* real = realpath(step.folder.c_str(), nullptr);
    ASSERT_NE(real, nullptr);
    const std::string synced = " " + std::string(real) + " n=0 -> 0\n";
    std::free(real);
    // The first call on the folder after the rename is its sync.
    const size_t sync = trace.find(synced, rename);
    ASSERT_NE(sync, std::string::npos) << step.renamed << "\n" << trace;
    EXPECT_EQ(trace.compare(trace.rfind('\n', sync) + 1, 9, "fsync fd "), 0) << step.renamed << "\n" << trace;
  }
}

// A folder whose sync fails is an I/O error: the run ends through the
// run-time error stop. A folder that refuses to be synced gives a warning.
TEST(Errors, AFailedSyncOfTheFolderIsAnIOError) {
  struct Case {
    const char* error;
    int status;
    const char* err;
  } cases[] = {
      {"EIO", 2, "umsetzen: Sichern von . fehlgeschlagen: Input/output error\n"},
      {"EACCES", 0, "umsetzen: Ordner von X.GRA nicht gesichert: Permission denied\n"},
  };
  for (const Case& c : cases) {
    e2e::TempDir dir;
    WriteInputs(dir.path());
    e2e::RunOptions options;
    options.cwd = dir.path();
    options.env = {{"LD_PRELOAD", FAULT_INJECT_LIB}, {"FAULT_FUNC", "fsync"}, {"FAULT_NTH", "2"},
                   {"FAULT_ERRNO", c.error}, {"LC_ALL", "C"}, {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
    const e2e::RunResult run = e2e::Run(UMSETZEN, {"x"}, options);
    EXPECT_EQ(run.status, c.status) << c.error;
    EXPECT_EQ(run.err, c.err) << c.error;
    EXPECT_EQ(e2e::ListDir(dir.path()), (Names{"IN.GRA", "X.BGR", "X.GRA", "X.TXT"})) << c.error;
  }
}

// The names in lines on standard error show their control bytes in octal,
// so that a name cannot write to the terminal's title.
TEST(Errors, ControlBytesOfANameAreShownInOctal) {
  e2e::TempDir dir;
  const std::string work = Folder(dir, "work", 0755);
  WriteInputs(work);
  const std::string name = "X\033]0;T\007.GRA";
  e2e::WriteFile(work + "/" + name, "old\n");
  const int held = HoldLock(work + "/" + name);
  Background run(work, {"wortklassen", GRAMMATIK, {"wortklassen", "IN.GRA", name}, name, ""});
  ASSERT_TRUE(run.SaysSomething());
  close(held);
  EXPECT_EQ(run.Wait(), 0);
  EXPECT_EQ(run.Err(), "grammatik: wartet auf einen anderen Lauf, der X\\033]0;T\\007.GRA ersetzt\n");
}

}  // namespace
