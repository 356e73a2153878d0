// SPDX-License-Identifier: MIT
// The runs that need a file system made for them: one that fills up in the
// middle of a record, one whose texts cannot be read. The runs that a
// folder can give are in one table with the built program
// (tests/names/ruflist_runs_test.cc).
#include "names/driver.h"

#include <fcntl.h>

#include <gtest/gtest.h>

#include <memory>

#include "common/testing/memory_filesystem.h"
#include "common/cmdline.h"
#include "common/run_error.h"
#include "common/testing/memory_io.h"
#include "names/name_record.h"
#include "names/testing/string_keyboard.h"

namespace names {
namespace {

const std::string kFileError = "\r\nDateifehler!\r\n\a";

// Runs that end in kFileError show this text too, ahead of the error, so both names must be
// settled before it is printed.
std::string Hints(const std::string& text, const std::string& name_file) {
  return "Die Datei darf nur einen Namen pro Zeile enthalten!\r\n"
         "Eine \"2\" im Namen bedeutet, da\xE1 die 2. Silbe betont ist!\r\n\r\n" +
         text + " -> " + name_file + "\r\n";
}

class RuflistTest : public ::testing::Test {
 protected:
  // Runs ruflist on `fs` and `command_line` with `answers` typed; the
  // screen text lands in shown_.
  int RunOn(common::FileSystem& fs, const std::string& command_line, const std::string& answers) {
    shown_ = std::make_shared<std::string>();
    common::Writer screen = common::MemoryWriter(shown_, "Bildschirm");
    StreamKeyboard keyboard = names::testing::StringKeyboard(answers);
    int status = 0;
    try {
      status = RunRuflist(common::SplitWords(command_line), keyboard, fs, screen, "LPT1");
    } catch (...) {
      // What the screen got before a run-time error stop stays for a look.
      screen.Flush();
      throw;
    }
    return status;
  }

  std::shared_ptr<std::string> shown_;
};

// A file system whose text files open but cannot be read.
class UnreadableTexts : public common::MemoryFileSystem {
 public:
  common::Result<common::Reader> OpenRead(const std::string& path, common::FileInfo* info) override {
    if (info != nullptr) *info = common::FileInfo{};
    return common::Reader::FromFd(::open("/dev/null", O_WRONLY), path);
  }
};

// A run that stops leaves the name file as it was, and no new file.
TEST_F(RuflistTest, AFullDiskLeavesTheOldNameFile) {
  common::MemoryFileSystem small(2 * kRecordSize + 5);
  small.Set("NAMEN.TXT", "ANNA\r\nBERT\r\nCARL\r\nDORA\r\n");
  small.Set("NAMEN.NAM", "old");
  EXPECT_THROW(RunOn(small, "/W namen", ""), common::RunError);
  EXPECT_EQ(small.Files(), (std::map<std::string, std::string>{{"NAMEN.NAM", "old"},
                                                             {"NAMEN.TXT", "ANNA\r\nBERT\r\nCARL\r\nDORA\r\n"}}));
}

TEST_F(RuflistTest, ATextThatCannotBeReadIsAFileError) {
  UnreadableTexts fs;
  ASSERT_EQ(RunOn(fs, "/W namen", ""), 0);
  EXPECT_TRUE(shown_->ends_with(Hints("NAMEN.TXT", "NAMEN.NAM") + kFileError));
  // Empty but present: the name file had been created before the text failed to read.
  EXPECT_EQ(fs.Get("NAMEN.NAM"), "");
}

}  // namespace
}  // namespace names
