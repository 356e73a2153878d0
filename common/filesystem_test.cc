#include "common/filesystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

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
