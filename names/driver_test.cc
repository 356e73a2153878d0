// SPDX-License-Identifier: MIT
#include "names/driver.h"

#include <fcntl.h>

#include <gtest/gtest.h>

#include <memory>

#include "common/testing/memory_filesystem.h"
#include "common/cmdline.h"
#include "common/run_error.h"
#include "names/name_record.h"

namespace names {
namespace {

const std::string kBanner = "RUFLIST\r\n-------\r\n\r\n\r\n";
const std::string kPrompt = "(M) M\x84nnliche  (W) Weibliche  : ";
const std::string kRejected = "Unzul\x84ssige(r) Parameter!\r\n\a";
const std::string kFileError = "\r\nDateifehler!\r\n\a";

std::string Hints(const std::string& text, const std::string& name_file) {
  return "Die Datei darf nur einen Namen pro Zeile enthalten!\r\n"
         "Eine \"2\" im Namen bedeutet, da\xE1 die 2. Silbe betont ist!\r\n\r\n" +
         text + " -> " + name_file + "\r\n";
}

class RuflistTest : public ::testing::Test {
 protected:
  void SetUp() override { fs_.Set("LPT1", ""); }

  // Runs ruflist on `command_line` with `answers` typed; the screen text
  // lands in shown_.
  int Run(const std::string& command_line, const std::string& answers) {
    return RunOn(fs_, command_line, answers);
  }
  int RunOn(common::FileSystem& fs, const std::string& command_line, const std::string& answers) {
    shown_ = std::make_shared<std::string>();
    common::Writer screen = common::Writer::ToMemory(shown_, "Bildschirm");
    StreamKeyboard keyboard = StreamKeyboard::FromString(answers);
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

  common::MemoryFileSystem fs_;
  std::shared_ptr<std::string> shown_;
};

TEST_F(RuflistTest, AskedGenderAndFileNameWithScreenListing) {
  fs_.Set("NAMEN.TXT", "Marlene\r\nAn2na\r\n");
  // Junk keys before the m: a letter, Enter, a digit, an umlaut.
  ASSERT_EQ(Run("/T", "x\r5\x84m" "namen\r\n"), 0);
  EXPECT_EQ(*shown_, kBanner + kPrompt + "M\r\n\r\n" + "Dateiname : namen\r\n" + "\r\n" +
                         Hints("NAMEN.TXT", "NAMEN.NAM") +
                         "\"MARLENE\"             - genus 1 - betonung 1\r\n"
                         "\"ANNA\"                - genus 1 - betonung 2\r\n");
  EXPECT_EQ(fs_.Get("NAMEN.NAM"), std::string("\x07MARLENE\0\0\0\0\0\0\0\0\x01\x01"
                                               "\x04" "ANNAENE\0\0\0\0\0\0\0\0\x01\x02", 36));
  EXPECT_EQ(fs_.Get("LPT1"), "");
}

TEST_F(RuflistTest, GenderAndFileNameFromTheCommandLine) {
  fs_.Set("NAMEN.LST", "Anna\r\n");
  ASSERT_EQ(Run("/m /W namen.lst", ""), 0);  // /M wins, no key is read
  EXPECT_EQ(*shown_, kBanner + kPrompt + "M\r\n\r\n\r\n" + Hints("NAMEN.LST", "NAMEN.NAM"));
  EXPECT_EQ(fs_.Get("NAMEN.NAM"), std::string("\x04" "ANNA\0\0\0\0\0\0\0\0\0\0\0\x01\x01", 18));

  fs_.Set("A.B", "");
  ASSERT_EQ(Run("a.b /w", "m"), 0);
  EXPECT_EQ(fs_.Get("A.NAM"), std::string("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x02\x01", 18));
}

TEST_F(RuflistTest, PrinterListingWithoutScreenListing) {
  fs_.Set("NAMEN.TXT", "Anna\r\nBert2\r\n");
  ASSERT_EQ(Run("/D /W namen", ""), 0);
  EXPECT_EQ(*shown_, kBanner + kPrompt + "W\r\n\r\n\r\n" + Hints("NAMEN.TXT", "NAMEN.NAM"));
  EXPECT_EQ(fs_.Get("LPT1"), "\"ANNA\"                - genus 2 - betonung 1\r\n"
                             "\"BERT\"                - genus 2 - betonung 2\r\n");
}

TEST_F(RuflistTest, APrinterThatCannotBeOpenedStopsTheFirstPrinterListing) {
  common::MemoryFileSystem no_printer;
  no_printer.Set("NAMEN.TXT", "Anna\r\nBert\r\n");
  // Nothing is said about it while /D is not given.
  ASSERT_EQ(RunOn(no_printer, "/T /M namen", ""), 0);
  EXPECT_EQ(no_printer.Get("NAMEN.NAM")->size(), 36u);

  EXPECT_THROW(RunOn(no_printer, "/T /D /M namen", ""), common::RunError);
  EXPECT_EQ(*shown_, kBanner + kPrompt + "M\r\n\r\n\r\n" + Hints("NAMEN.TXT", "NAMEN.NAM") +
                         "\"ANNA\"                - genus 1 - betonung 1\r\n");
  // The name file of the run before stays as it was.
  EXPECT_EQ(no_printer.Get("NAMEN.NAM")->size(), 36u);
  EXPECT_EQ(no_printer.Files().size(), 2u);
}

TEST_F(RuflistTest, RejectedCommandLinesTouchNothing) {
  fs_.Set("NAMEN.TXT", "Anna\r\n");
  fs_.Set("NAMEN.NAM", "alt");
  auto before = fs_.Files();
  for (const char* line : {"/X namen", "/ namen", "namen andere", "/T /Q", "/\x84", "/1"}) {
    ASSERT_EQ(Run(line, "m"), 0) << line;
    EXPECT_EQ(*shown_, kBanner + kRejected) << line;
    EXPECT_EQ(fs_.Files(), before) << line;
  }
}

TEST_F(RuflistTest, FilesThatCannotBeOpenedOrCreated) {
  fs_.Set("NAMEN.NAM", "alt");
  // A missing text file leaves an existing name file as it was.
  ASSERT_EQ(Run("/M namen", ""), 0);
  EXPECT_EQ(*shown_, kBanner + kPrompt + "M\r\n\r\n\r\n" + Hints("NAMEN.TXT", "NAMEN.NAM") + kFileError);
  EXPECT_EQ(fs_.Get("NAMEN.NAM"), "alt");

  // An empty answer gives ".TXT".
  ASSERT_EQ(Run("/M", "\r\n"), 0);
  EXPECT_EQ(*shown_, kBanner + kPrompt + "M\r\n\r\nDateiname : \r\n\r\n" + Hints(".TXT", ".NAM") +
                         kFileError);

  fs_.Set("LISTE.TXT", "Anna\r\n");
  fs_.Block("LISTE.NAM");
  ASSERT_EQ(Run("/M liste", ""), 0);
  EXPECT_TRUE(shown_->ends_with(Hints("LISTE.TXT", "LISTE.NAM") + kFileError));
}

TEST_F(RuflistTest, ANameFileThatIsTheTextItselfIsNotCreated) {
  fs_.Set("NAMEN.NAM", "Anna\r\nBert\r\n");
  ASSERT_EQ(Run("/M namen.nam", ""), 0);
  EXPECT_EQ(*shown_, kBanner + kPrompt + "M\r\n\r\n\r\n" + Hints("NAMEN.NAM", "NAMEN.NAM") + kFileError);
  EXPECT_EQ(fs_.Get("NAMEN.NAM"), "Anna\r\nBert\r\n");
}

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
  EXPECT_EQ(fs.Get("NAMEN.NAM"), "");
}

TEST_F(RuflistTest, TheEndOfTheAnswersIsARunError) {
  fs_.Set("NAMEN.TXT", "Anna\r\n");
  EXPECT_THROW(Run("namen", "xyz"), common::RunError);
  EXPECT_EQ(*shown_, kBanner + kPrompt);
  EXPECT_THROW(Run("/W", "namen"), common::RunError);  // no Enter
  EXPECT_EQ(fs_.Get("NAMEN.NAM"), std::nullopt);
}

}  // namespace
}  // namespace names
