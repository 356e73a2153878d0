// SPDX-License-Identifier: MIT
#include "common/filesystem.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <optional>
#include <string>

#include "common/testing/memory_filesystem.h"

namespace common {
namespace {

class DosPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/dospathXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ASSERT_EQ(mkdir((dir_ + "/Sub").c_str(), 0755), 0);
    std::ofstream(dir_ + "/Sub/beispiel.bgr") << "x";
    std::ofstream(dir_ + "/Sub/twin") << "1";
    std::ofstream(dir_ + "/Sub/TWIN") << "2";
  }
  void TearDown() override { EXPECT_EQ(std::system(("rm -rf " + dir_).c_str()), 0); }
  std::string dir_;
};

TEST_F(DosPathTest, ResolvesEachComponentWithoutRegardToCase) {
  PosixFileSystem fs("test");
  ASSERT_EQ(symlink("Sub", (dir_ + "/Link").c_str()), 0);
  struct Case {
    std::string name, path;
  } cases[] = {
      {"\\SUB\\BEISPIEL.BGR", "/Sub/beispiel.bgr"},
      {"/sub/Beispiel.Bgr", "/Sub/beispiel.bgr"},
      // Exact spellings win; two case-twins leave an unknown spelling alone.
      {"/Sub/TWIN", "/Sub/TWIN"},
      {"/Sub/Twin", "/Sub/Twin"},
      // A new file keeps the name as formed, in the resolved folder.
      {"/SUB/NEU.GRA", "/Sub/NEU.GRA"},
      // A link is shown as it is named, and looked up in the folder it
      // leads to.
      {"/link/Beispiel.BGR", "/Link/beispiel.bgr"},
  };
  for (const Case& c : cases) EXPECT_EQ(fs.Resolve(dir_ + c.name), dir_ + c.path) << c.name;
}

TEST_F(DosPathTest, OnlyRegularFilesOpenForReadingAndNothingWaits) {
  PosixFileSystem fs("test");
  // A FIFO without a writer would block a plain open for ever.
  ASSERT_EQ(mkfifo((dir_ + "/Sub/fifo").c_str(), 0644), 0);
  ASSERT_EQ(symlink("beispiel.bgr", (dir_ + "/Sub/link").c_str()), 0);
  ASSERT_EQ(symlink("fifo", (dir_ + "/Sub/fifolink").c_str()), 0);
  struct Case {
    const char* name;
    bool opens;
  } cases[] = {{"/Sub/beispiel.bgr", true}, {"/Sub/link", true},     {"/Sub/fifo", false},
               {"/Sub/fifolink", false},    {"/Sub", false},         {"/Sub/none", false}};
  for (const Case& c : cases) EXPECT_EQ(fs.OpenRead(dir_ + c.name).has_value(), c.opens) << c.name;
  EXPECT_FALSE(fs.OpenRead("/dev/null").has_value());
  EXPECT_EQ(fs.OpenRead(dir_ + "/Sub/fifo").error(), EINVAL);
  EXPECT_EQ(fs.OpenRead(dir_ + "/Sub/none").error(), ENOENT);
  auto r = fs.OpenRead(dir_ + "/Sub/link");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->Get(), 'x');
}

std::string Content(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST_F(DosPathTest, ResolvedNamesAreUsedAsTheyStand) {
  PosixFileSystem fs("test");
  // The lookup is made once; a name that matches nothing stays as spelled,
  // also when a case-twin of it turns up later.
  const std::string path = fs.Resolve(dir_ + "/SUB/NEU.GRA");
  EXPECT_EQ(path, dir_ + "/Sub/NEU.GRA");
  std::ofstream(dir_ + "/Sub/neu.gra") << "twin";
  EXPECT_FALSE(fs.OpenRead(path).has_value());
  EXPECT_FALSE(fs.Inspect(path).has_value());
  Result<Replacement> file = fs.BeginReplace(path);
  ASSERT_TRUE(file.has_value());
  file->writer().Write("neu");
  fs.Finish(*file);
  ASSERT_EQ(fs.PutInPlace(*file), 0);
  EXPECT_EQ(Content(dir_ + "/Sub/neu.gra"), "twin");
  EXPECT_EQ(Content(path), "neu");
}

TEST_F(DosPathTest, LinksEitherWayAreOneFile) {
  PosixFileSystem fs("test");
  const std::string file = dir_ + "/Sub/beispiel.bgr";
  ASSERT_EQ(symlink("beispiel.bgr", (dir_ + "/Sub/soft").c_str()), 0);
  ASSERT_EQ(link(file.c_str(), (dir_ + "/Sub/hard").c_str()), 0);
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  FileInfo info;
  ASSERT_TRUE(fs.OpenRead(file, &info).has_value());
  EXPECT_EQ(info.permissions, 0640u);
  for (const char* name : {"/Sub/soft", "/Sub/hard"}) {
    Result<FileInfo> other = fs.Inspect(dir_ + name);
    ASSERT_TRUE(other.has_value()) << name;
    EXPECT_TRUE(SameFile(info, *other)) << name;
  }
  EXPECT_FALSE(SameFile(info, *fs.Inspect(dir_ + "/Sub/twin")));
}

std::string Mode(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return "none";
  char text[16];
  snprintf(text, sizeof text, "%s%o", S_ISLNK(st.st_mode) ? "link " : "", st.st_mode & 07777);
  return text;
}

// Every entry of `folder` but the fixture's own, sorted.
std::string Entries(const std::string& folder) {
  std::string out;
  FILE* ls = popen(("ls -A " + folder).c_str(), "r");
  char line[512];
  while (ls != nullptr && fgets(line, sizeof line, ls) != nullptr) out += line;
  if (ls != nullptr) pclose(ls);
  return out;
}

// A new file replaces the file its target names, whole: the old content
// stays until the rename, a link keeps leading to the new file, the mode
// is kept, and a second name (a hard link) of the old file keeps the old
// content.
TEST_F(DosPathTest, ANewFileReplacesItsTargetWhole) {
  const std::string sub = dir_ + "/Sub/";
  struct Case {
    const char* name;
    const char* target;
    std::string setup;
    const char* file;
    const char* mode;
    const char* other;
    const char* other_content;
  } cases[] = {
      {"a new file", "neu.gra", "", "neu.gra", "644", "", ""},
      {"an existing file keeps its mode", "alt.gra", "echo alt >alt.gra; chmod 640 alt.gra", "alt.gra",
       "640", "", ""},
      {"a link stays and leads to the new file", "link.gra", "echo alt >real.gra; ln -s real.gra link.gra",
       "real.gra", "644", "link.gra", "neu"},
      {"a hard link keeps the old file", "alt.gra", "echo alt >alt.gra; ln alt.gra zweit.gra", "alt.gra",
       "644", "zweit.gra", "alt\n"},
  };
  const mode_t old_mask = umask(022);
  for (const Case& c : cases) {
    ASSERT_EQ(std::system(("cd " + sub + " && rm -f *.gra && " + (c.setup.empty() ? ":" : c.setup)).c_str()), 0);
    PosixFileSystem fs("test");
    Result<Replacement> file = fs.BeginReplace(sub + c.target);
    ASSERT_TRUE(file.has_value()) << c.name;
    EXPECT_EQ(FolderOf(file->path()), sub) << c.name;
    file->writer().Write("neu");
    fs.Finish(*file);
    // Until the rename the target is what it was.
    EXPECT_NE(Content(sub + c.file), "neu") << c.name;
    ASSERT_EQ(fs.PutInPlace(*file), 0) << c.name;
    EXPECT_EQ(Content(sub + c.file), "neu") << c.name;
    EXPECT_EQ(Mode(sub + c.file), c.mode) << c.name;
    if (*c.other != '\0') {
      EXPECT_EQ(Content(sub + c.other), c.other_content) << c.name;
    }
    if (std::string(c.target) == "link.gra") {
      EXPECT_EQ(Mode(sub + "link.gra"), "link 777") << c.name;
    }
    EXPECT_EQ(Entries(sub).find(".TMP"), std::string::npos) << c.name;
  }
  umask(old_mask);
}

TEST_F(DosPathTest, ANewFileThatIsDroppedLeavesNothing) {
  const std::string sub = dir_ + "/Sub/";
  const std::string before = Entries(sub);
  PosixFileSystem fs("test");
  {
    Result<Replacement> file = fs.BeginReplace(sub + "twin");
    ASSERT_TRUE(file.has_value());
    file->writer().Write("neu");
  }
  EXPECT_EQ(Entries(sub), before);
  EXPECT_EQ(Content(sub + "twin"), "1");
  // What is no regular file is never replaced.
  ASSERT_EQ(mkfifo((sub + "fifo").c_str(), 0644), 0);
  EXPECT_EQ(fs.BeginReplace(sub + "fifo").error(), EINVAL);
  EXPECT_EQ(fs.BeginReplace(dir_ + "/Sub").error(), EINVAL);
}

TEST_F(DosPathTest, TheBackupIsASecondNameOfTheOldFile) {
  const std::string sub = dir_ + "/Sub/";
  PosixFileSystem fs("test");
  std::ofstream(sub + "K.BAK") << "older";
  ASSERT_EQ(fs.KeepBackup(sub + "twin", sub + "K.BAK"), 0);
  EXPECT_EQ(Content(sub + "K.BAK"), "1");
  EXPECT_TRUE(SameFile(*fs.Inspect(sub + "K.BAK"), *fs.Inspect(sub + "twin")));
  // Nothing to keep: the older backup stays.
  std::ofstream(sub + "K.BAK") << "older";
  EXPECT_EQ(fs.KeepBackup(sub + "none", sub + "K.BAK"), ENOENT);
  EXPECT_EQ(Content(sub + "K.BAK"), "older");
  EXPECT_EQ(Entries(sub), "K.BAK\nTWIN\nbeispiel.bgr\ntwin\n");
}

TEST(NewFileNames, TellTheirProgramAndFitInAComponent) {
  EXPECT_EQ(NewFileName("K.GRA", "silben", 1), "K.GRA.silben-1.TMP");
  EXPECT_EQ(NewFileName("K.GRA", "umsetzen", 12), "K.GRA.umsetzen-12.TMP");
  const std::string long_name(250, 'A');
  const std::string cut = NewFileName(long_name, "silben", 3);
  EXPECT_EQ(cut.size(), 255u);
  EXPECT_EQ(cut, long_name.substr(0, 242) + ".silben-3.TMP");
}

bool TryOfdLock(int fd) {
  struct flock whole = {};
  whole.l_type = F_WRLCK;
  return fcntl(fd, F_OFD_SETLK, &whole) == 0;
}

// A run removes what killed runs of its program left beside the target,
// proven dead by their lock, and nothing else.
TEST_F(DosPathTest, OnlyLeftoversNobodyHoldsAreRemoved) {
  const std::string sub = dir_ + "/Sub/";
  const std::string dead = "twin.test-1.TMP", alive = "twin.test-2.TMP", link = "twin.test-3.TMP",
                    other = "twin.silben-1.TMP", far = "twin.test-7.TMP";
  for (const std::string& name : {dead, alive, other, far}) std::ofstream(sub + name) << "x";
  ASSERT_EQ(symlink("twin", (sub + link).c_str()), 0);
  // A live run holds the lock on its new file.
  const int held = open((sub + alive).c_str(), O_RDWR);
  ASSERT_TRUE(TryOfdLock(held));
  {
    PosixFileSystem fs("test");
    Result<Replacement> file = fs.BeginReplace(sub + "twin");
    ASSERT_TRUE(file.has_value());
  }
  close(held);
  EXPECT_EQ(Entries(sub), "TWIN\nbeispiel.bgr\ntwin\ntwin.silben-1.TMP\ntwin.test-2.TMP\ntwin.test-3.TMP\n");
}

// Nothing to lock yet, or nothing that is replaced.
TEST_F(DosPathTest, OnlyAnExistingRegularFileIsLocked) {
  PosixFileSystem fs("test");
  EXPECT_TRUE(fs.LockTarget(dir_ + "/Sub/twin").held());
  EXPECT_FALSE(fs.LockTarget(dir_ + "/Sub/none").held());
  EXPECT_FALSE(fs.LockTarget(dir_ + "/Sub").held());
}

// One run holds the lock across several replacements of the name: the
// lock goes to each new file, which another then cannot lock.
TEST_F(DosPathTest, TheLockStaysWithTheNameAcrossReplacements) {
  const std::string target = dir_ + "/Sub/NEU.GRA";
  PosixFileSystem fs("test");
  TargetLock lock = fs.LockTarget(target);
  EXPECT_FALSE(lock.held());
  for (const char* content : {"eins", "zwei"}) {
    Result<Replacement> file = fs.BeginReplace(target);
    ASSERT_TRUE(file.has_value());
    file->writer().Write(content);
    fs.Finish(*file);
    ASSERT_EQ(fs.PutInPlace(*file), 0);
    EXPECT_TRUE(lock.held());
    const int other = open(target.c_str(), O_RDWR);
    EXPECT_FALSE(TryOfdLock(other)) << content;
    close(other);
  }
  EXPECT_EQ(Content(target), "zwei");
  lock = TargetLock();
  const int other = open(target.c_str(), O_RDWR);
  EXPECT_TRUE(TryOfdLock(other));
  close(other);
}

// Also a fault that dumps core, and std::terminate (0 here), which aborts.
TEST_F(DosPathTest, AnEndingSignalRemovesTheNewFile) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGSEGV, SIGBUS, SIGABRT, SIGFPE, 0}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const struct rlimit no_core = {0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      PosixFileSystem fs("test");
      Result<Replacement> file = fs.BeginReplace(dir_ + "/Sub/x");
      if (!file) _exit(3);
      if (signal_number == 0) std::terminate();
      raise(signal_number);
      _exit(4);
    }
    if (signal_number == 0) signal_number = SIGABRT;
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << signal_number;
    EXPECT_EQ(Entries(dir_ + "/Sub"), "TWIN\nbeispiel.bgr\ntwin\n") << "a file was left";
  }
}

TEST(MemoryFileSystem, ReplacementsAndReadersKeepTheirSnapshot) {
  MemoryFileSystem fs;
  fs.Set("A", "alt");
  auto r = fs.OpenRead("A");
  ASSERT_TRUE(r.has_value());
  {
    Result<Replacement> dropped = fs.BeginReplace("A");
    ASSERT_TRUE(dropped.has_value());
  }
  EXPECT_EQ(fs.Files().size(), 1u);
  Result<Replacement> file = fs.BeginReplace("A");
  ASSERT_TRUE(file.has_value());
  file->writer().Write("neu");
  fs.Finish(*file);
  EXPECT_EQ(fs.KeepBackup("A", "B"), 0);
  EXPECT_EQ(fs.PutInPlace(*file), 0);
  EXPECT_EQ(fs.Get("A"), "neu");
  EXPECT_EQ(fs.Get("B"), "alt");
  EXPECT_EQ(r->Get(), 'a');
}

}  // namespace
}  // namespace common
