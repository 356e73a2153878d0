// SPDX-License-Identifier: MIT
#include "common/filesystem.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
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
  EXPECT_EQ(ResolveDosPath(dir_ + "\\SUB\\BEISPIEL.BGR"), dir_ + "/Sub/beispiel.bgr");
  EXPECT_EQ(ResolveDosPath(dir_ + "/sub/Beispiel.Bgr"), dir_ + "/Sub/beispiel.bgr");
  // Exact spellings win; two case-twins leave an unknown spelling alone.
  EXPECT_EQ(ResolveDosPath(dir_ + "/Sub/TWIN"), dir_ + "/Sub/TWIN");
  EXPECT_EQ(ResolveDosPath(dir_ + "/Sub/Twin"), dir_ + "/Sub/Twin");
  // A new file keeps the name as formed, in the resolved folder.
  EXPECT_EQ(ResolveDosPath(dir_ + "/SUB/NEU.GRA"), dir_ + "/Sub/NEU.GRA");
}

TEST_F(DosPathTest, CreateReplacesTheMatchingEntryAndFoldersCannotBeOpened) {
  PosixFileSystem fs;
  auto w = fs.Create(dir_ + "/SUB/BEISPIEL.BGR");
  ASSERT_TRUE(w.has_value());
  w->Write("neu");
  w->Close();
  std::ifstream in(dir_ + "/Sub/beispiel.bgr");
  std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(content, "neu");
  EXPECT_FALSE(fs.OpenRead(dir_ + "/Sub").has_value());
  EXPECT_FALSE(fs.Create(dir_ + "/Sub").has_value());
  EXPECT_FALSE(fs.OpenAppend(dir_ + "/Sub/none").has_value());
  EXPECT_TRUE(fs.SameFile(dir_ + "/SUB/BEISPIEL.BGR", dir_ + "/Sub/beispiel.bgr"));
}

TEST_F(DosPathTest, OnlyRegularFilesOpenForReadingAndNothingWaits) {
  PosixFileSystem fs;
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
  auto r = fs.OpenRead(dir_ + "/Sub/link");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->Get(), 'x');
}

std::string Content(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST_F(DosPathTest, ResolvedNamesAreUsedAsTheyStand) {
  PosixFileSystem fs;
  // The lookup is made once; a name that matches nothing stays as spelled,
  // also when a case-twin of it turns up later.
  const std::string path = fs.Resolve(dir_ + "/SUB/NEU.GRA");
  EXPECT_EQ(path, dir_ + "/Sub/NEU.GRA");
  std::ofstream(dir_ + "/Sub/neu.gra") << "twin";
  FileInfo info;
  EXPECT_FALSE(fs.OpenResolved(path, info).has_value());
  EXPECT_FALSE(fs.Inspect(path).has_value());
  EXPECT_FALSE(fs.RenameResolved(path, dir_ + "/Sub/other"));
  EXPECT_EQ(Content(dir_ + "/Sub/neu.gra"), "twin");
}

TEST_F(DosPathTest, LinksEitherWayAreOneFile) {
  PosixFileSystem fs;
  const std::string file = dir_ + "/Sub/beispiel.bgr";
  ASSERT_EQ(symlink("beispiel.bgr", (dir_ + "/Sub/soft").c_str()), 0);
  ASSERT_EQ(link(file.c_str(), (dir_ + "/Sub/hard").c_str()), 0);
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  FileInfo info;
  ASSERT_TRUE(fs.OpenResolved(file, info).has_value());
  EXPECT_EQ(info.permissions, 0640u);
  for (const char* name : {"/Sub/soft", "/Sub/hard"}) {
    std::optional<FileInfo> other = fs.Inspect(dir_ + name);
    ASSERT_TRUE(other.has_value()) << name;
    EXPECT_TRUE(SameFile(info, *other)) << name;
  }
  EXPECT_FALSE(SameFile(info, *fs.Inspect(dir_ + "/Sub/twin")));
}

TEST_F(DosPathTest, TemporaryFileBesideItsTargetReplacesIt) {
  PosixFileSystem fs;
  const std::string target = dir_ + "/Sub/beispiel.bgr";
  // Earlier leftovers of any name are never opened.
  std::ofstream(dir_ + "/Sub/GWAAAAAA.TMP") << "left over";
  std::optional<TemporaryFile> first = fs.CreateTemporary(target, 0600);
  std::optional<TemporaryFile> second = fs.CreateTemporary(target, 0600);
  ASSERT_TRUE(first.has_value() && second.has_value());
  EXPECT_NE(first->path(), second->path());
  EXPECT_EQ(FolderOf(first->path()), dir_ + "/Sub/");
  EXPECT_LE(first->path().size() - FolderOf(first->path()).size(), 12u);
  fs.Discard(*second);
  EXPECT_FALSE(fs.Inspect(second->path()).has_value());

  first->writer().Write("neu");
  fs.Finish(*first);
  struct stat st;
  ASSERT_EQ(stat(first->path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "whatever the umask";
  ASSERT_TRUE(fs.PutInPlace(*first, target));
  EXPECT_EQ(Content(target), "neu");
  EXPECT_FALSE(fs.Inspect(first->path()).has_value());
  EXPECT_EQ(Content(dir_ + "/Sub/GWAAAAAA.TMP"), "left over");
}

TEST_F(DosPathTest, AnEndingSignalRemovesTheTemporaryFile) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      PosixFileSystem fs;
      std::optional<TemporaryFile> file = fs.CreateTemporary(dir_ + "/Sub/x", 0644);
      if (!file) _exit(3);
      raise(signal_number);
      _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << signal_number;
    for (const char* name : {"beispiel.bgr", "twin", "TWIN"}) EXPECT_EQ(access((dir_ + "/Sub/" + name).c_str(), F_OK), 0);
    EXPECT_EQ(std::system(("test $(ls " + dir_ + "/Sub | wc -l) -eq 3").c_str()), 0) << "a file was left";
  }
}

TEST(MemoryFileSystem, RenameReplacesAndReadersKeepTheirSnapshot) {
  MemoryFileSystem fs;
  fs.Set("A", "alt");
  fs.Set("B", "old backup");
  auto r = fs.OpenRead("A");
  ASSERT_TRUE(r.has_value());
  EXPECT_TRUE(fs.Rename("A", "B"));
  EXPECT_FALSE(fs.Rename("A", "B"));
  EXPECT_EQ(fs.Get("B"), "alt");
  EXPECT_EQ(fs.Get("A"), std::nullopt);
  EXPECT_EQ(r->Get(), 'a');
}

}  // namespace
}  // namespace common
