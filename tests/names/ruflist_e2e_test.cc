// SPDX-License-Identifier: MIT
// ruflist as a script drives it: answers through a pipe, the screen on a
// pipe, files in a fresh folder; here the runs that need the real file
// system (DOS names, links, devices, a full disk), beside the table of runs
// made both ways in ruflist_runs_test.cc.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/e2e.h"

namespace {

const std::string kBanner = "RUFLIST\r\n-------\r\n\r\n\r\n";
const std::string kPrompt = "(M) M\x84nnliche  (W) Weibliche  : ";
const std::string kFileError = "\r\nDateifehler!\r\n\a";

std::string Hints(const std::string& text, const std::string& name_file) {
  return "Die Datei darf nur einen Namen pro Zeile enthalten!\r\n"
         "Eine \"2\" im Namen bedeutet, da\xE1 die 2. Silbe betont ist!\r\n\r\n" +
         text + " -> " + name_file + "\r\n";
}

class RuflistE2e : public ::testing::Test {
 protected:
  e2e::RunOptions Options(const std::string& answers = "") const {
    e2e::RunOptions options;
    options.cwd = dir_.path();
    options.input = answers;
    options.env["RUFLIST_PRINTER"] = printer_;
    options.timeout_seconds = 10;
    return options;
  }
  e2e::RunResult Run(const std::vector<std::string>& args, const std::string& answers = "") {
    return e2e::Run(RUFLIST_PATH, args, Options(answers));
  }
  std::string File(const std::string& name) const { return e2e::ReadFile(dir_ / name); }

  e2e::TempDir dir_;
  std::string printer_ = dir_ / "drucker";
};

// "--help" and "--version" alone are answered; any other command line is
// read as before: such a word is the name of the list.
TEST_F(RuflistE2e, HelpAndVersionOnlyAsTheOneArgument) {
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"--help"}, "Aufruf: ruflist [/D] [/M] [/T] [/W] [NAME]\n"},
      {{"--version"}, "ruflist (grammatikwerkzeuge) " GW_VERSION "\n"},
      {{"--help", "/M"}, kBanner + kPrompt + "M\r\n\r\n\r\n" + Hints("--HELP.TXT", "--HELP.NAM") + kFileError},
      {{"--version", "x"}, kBanner + "Unzul\x84ssige(r) Parameter!\r\n\a"},
  };
  for (const auto& c : cases) {
    const e2e::RunResult r = Run(c.args);
    EXPECT_EQ(r.status, 0);
    // The help is shown from its first line; everything else byte for byte.
    EXPECT_EQ(c.out.starts_with("Aufruf") ? r.out.substr(0, c.out.size()) : r.out, c.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(e2e::ListDir(dir_.path()), std::vector<std::string>{});
  }
}

// The same name in another spelling is the same file.
TEST_F(RuflistE2e, TheTextFileIsNeverTakenForItsOwnNameFile) {
  const std::string list = "Anna\r\nBert\r\n";
  e2e::WriteFile(dir_ / "namen.nam", list);
  e2e::RunResult same = Run({"/M", "Namen.Nam"});
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out, kBanner + kPrompt + "M\r\n\r\n\r\n" + Hints("NAMEN.NAM", "NAMEN.NAM") + kFileError);
  EXPECT_EQ(File("namen.nam"), list);
}

// A name file that is no regular file (a device, a FIFO) is never written.
TEST_F(RuflistE2e, ANameFileThatIsNoRegularFileIsAFileError) {
  e2e::WriteFile(dir_ / "NAMEN.TXT", "Anna\r\nBert\r\n");
  ASSERT_EQ(::symlink("/dev/full", (dir_ / "NAMEN.NAM").c_str()), 0);
  ASSERT_EQ(::mkfifo((dir_ / "LISTE.NAM").c_str(), 0644), 0);
  e2e::WriteFile(dir_ / "LISTE.TXT", "Anna\r\n");
  for (const char* name : {"namen", "liste"}) {
    e2e::RunResult r = Run({"/T", "/M", name});
    EXPECT_EQ(r.status, 0) << name;
    EXPECT_TRUE(r.out.ends_with(kFileError)) << name;
    EXPECT_EQ(r.err, "") << name;
  }
  EXPECT_EQ(e2e::ListDir(dir_.path()), (std::vector<std::string>{"LISTE.NAM", "LISTE.TXT", "NAMEN.NAM", "NAMEN.TXT"}));
}

// A full disk stops the run; the name file of the run before stays.
TEST_F(RuflistE2e, AFullDiskIsARunTimeErrorStop) {
  std::string list;
  for (int i = 0; i < 5000; ++i) list += "Name" + std::to_string(i) + "\r\n";
  e2e::WriteFile(dir_ / "NAMEN.TXT", list);
  e2e::WriteFile(dir_ / "NAMEN.NAM", "old");
  e2e::RunResult r = e2e::Run("/bin/sh", {"-c", "ulimit -f 64 && trap '' XFSZ && exec \"$0\" \"$@\"", RUFLIST_PATH, "/M", "namen"}, Options());
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.err.starts_with("ruflist: Schreiben von ")) << r.err;
  EXPECT_EQ(File("NAMEN.NAM"), "old");
  EXPECT_EQ(e2e::ListDir(dir_.path()), (std::vector<std::string>{"NAMEN.NAM", "NAMEN.TXT"}));
}

TEST_F(RuflistE2e, NamesInSmallLettersAndFoldersAreFound) {
  ASSERT_EQ(::mkdir((dir_ / "examples").c_str(), 0755), 0);
  e2e::WriteFile(dir_ / "examples/namen.txt", "Anna\r\n");
  e2e::RunResult r = Run({"/M", "examples/namen.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.ends_with(Hints("EXAMPLES/NAMEN.TXT", "EXAMPLES/NAMEN.NAM")));
  // The new file lands in the folder found, under the name as formed.
  EXPECT_EQ(e2e::ListDir(dir_ / "examples"), (std::vector<std::string>{"NAMEN.NAM", "namen.txt"}));
  e2e::RunResult dos = Run({"/M", "EXAMPLES\\NAMEN"});
  ASSERT_EQ(dos.status, 0) << dos.err;
  EXPECT_EQ(File("examples/NAMEN.NAM").size(), 18u);
}

TEST_F(RuflistE2e, AScreenThatCannotBeWrittenStopsTheRun) {
  e2e::WriteFile(dir_ / "NAMEN.TXT", "Anna\r\n");
  e2e::RunOptions options;
  options.cwd = dir_.path();
  options.stdout_path = "/dev/full";
  options.env["RUFLIST_PRINTER"] = printer_;
  e2e::RunResult r = e2e::Run(RUFLIST_PATH, {"/M", "/T", "namen"}, options);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("Standardausgabe"), std::string::npos) << r.err;
}

// A printer that is the text or the name file of the run (the very file
// or a link to it) counts as one that cannot be opened: the first listing
// line for it stops the run, and no listing goes into the file.
TEST_F(RuflistE2e, APrinterThatIsTheTextOrTheNameFileIsRefused) {
  const std::string list = "Anna\r\nBert\r\n";
  struct Case {
    const char* name;
    /// Makes the printer, in the folder of the run, and gives its path.
    std::function<std::string(const e2e::TempDir&)> printer;
  };
  const Case cases[] = {
      {"the text", [](const e2e::TempDir& d) { return d / "NAMEN.TXT"; }},
      {"a link to the text",
       [](const e2e::TempDir& d) {
         EXPECT_EQ(::symlink("NAMEN.TXT", (d / "lpt").c_str()), 0);
         return d / "lpt";
       }},
      {"the name file",
       [](const e2e::TempDir& d) {
         e2e::WriteFile(d / "NAMEN.NAM", "alt");
         return d / "NAMEN.NAM";
       }},
      {"a hard link to the name file",
       [](const e2e::TempDir& d) {
         e2e::WriteFile(d / "NAMEN.NAM", "alt");
         EXPECT_EQ(::link((d / "NAMEN.NAM").c_str(), (d / "lpt").c_str()), 0);
         return d / "lpt";
       }},
  };
  for (const Case& c : cases) {
    e2e::TempDir dir;
    e2e::WriteFile(dir / "NAMEN.TXT", list);
    e2e::RunOptions options;
    options.cwd = dir.path();
    options.env["RUFLIST_PRINTER"] = c.printer(dir);
    options.timeout_seconds = 10;
    e2e::RunResult listed = e2e::Run(RUFLIST_PATH, {"/D", "/W", "namen"}, options);
    EXPECT_EQ(listed.status, 2) << c.name;
    EXPECT_NE(listed.err.find("(Text- oder Namensdatei)"), std::string::npos) << c.name << ": " << listed.err;
    EXPECT_EQ(e2e::ReadFile(dir / "NAMEN.TXT"), list) << c.name;
    // The name file is as it was before the run.
    const bool had_name_file = std::string(c.name).find("name file") != std::string::npos;
    EXPECT_EQ(e2e::Exists(dir / "NAMEN.NAM"), had_name_file) << c.name;
    if (had_name_file) {
      EXPECT_EQ(e2e::ReadFile(dir / "NAMEN.NAM"), "alt") << c.name;
    }
    // Without /D the printer is never written, and the run converts all.
    e2e::RunResult quiet = e2e::Run(RUFLIST_PATH, {"/W", "namen"}, options);
    EXPECT_EQ(quiet.status, 0) << c.name << ": " << quiet.err;
    EXPECT_EQ(e2e::ReadFile(dir / "NAMEN.TXT"), list) << c.name;
    EXPECT_EQ(e2e::ReadFile(dir / "NAMEN.NAM").size(), 36u) << c.name;
  }
}

// A text that is no plain file (a FIFO that nobody writes, a device, a
// folder) cannot be opened, and the run finds that out at once.
TEST_F(RuflistE2e, ATextThatIsNoPlainFileCannotBeOpened) {
  struct Case {
    const char* name;
    std::function<int(const std::string&)> make;
  };
  const Case cases[] = {
      {"FIFO", [](const std::string& path) { return ::mkfifo(path.c_str(), 0644); }},
      {"device", [](const std::string& path) { return ::symlink("/dev/zero", path.c_str()); }},
      {"folder", [](const std::string& path) { return ::mkdir(path.c_str(), 0755); }},
  };
  for (const Case& c : cases) {
    e2e::TempDir dir;
    ASSERT_EQ(c.make(dir / "NAMEN.TXT"), 0) << c.name;
    e2e::RunOptions options;
    options.cwd = dir.path();
    options.env["RUFLIST_PRINTER"] = dir / "drucker";
    // A run that waited in open would be killed after this.
    options.timeout_seconds = 2;
    e2e::RunResult r = e2e::Run(RUFLIST_PATH, {"/M", "namen"}, options);
    EXPECT_EQ(r.status, 0) << c.name << "; 137 is a run killed for waiting";
    std::string expected = kBanner + kPrompt + "M\r\n\r\n\r\n";
    expected += Hints("NAMEN.TXT", "NAMEN.NAM");
    expected += kFileError;
    EXPECT_EQ(r.out, expected) << c.name;
    EXPECT_FALSE(e2e::Exists(dir / "NAMEN.NAM")) << c.name;
  }
}

// A printer that is a FIFO nobody reads never holds the run up: without /D
// it is not opened at all, with /D it is a printer that is not ready.
TEST_F(RuflistE2e, APrinterThatWouldBlockIsNeverWaitedFor) {
  e2e::WriteFile(dir_ / "NAMEN.TXT", "Anna\r\n");
  ASSERT_EQ(::mkfifo(printer_.c_str(), 0644), 0);
  e2e::RunResult quiet = Run({"/M", "namen"});
  EXPECT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_EQ(File("NAMEN.NAM").size(), 18u);
  e2e::RunResult listed = Run({"/D", "/M", "namen"});
  EXPECT_EQ(listed.status, 2) << listed.err;
  EXPECT_NE(listed.err.find(printer_), std::string::npos) << listed.err;
}

}  // namespace
