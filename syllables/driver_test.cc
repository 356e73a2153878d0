// SPDX-License-Identifier: MIT
#include "syllables/driver.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/cmdline.h"
#include "common/console.h"
#include "common/run_error.h"
#include "common/testing/memory_filesystem.h"
#include "common/testing/memory_io.h"
#include "syllables/testing/runs.h"

namespace syllables {
namespace {

using testing::SilbenCase;
using testing::SilbenRun;

// There is no line end, so the usage text or the file names follow on the same line.
const std::string kBanner = "Silben z\x84hlen    : ";

struct Outcome {
  /// True when the run ended through the run-time error stop.
  bool stopped = false;
  std::string console;
  /// The hint lines, each ended by LF.
  std::string hints;
};

/// Runs silben with the command-line arguments `args` over `fs`.
Outcome Silben(const std::vector<std::string>& args, common::FileSystem& fs) {
  std::vector<const char*> argv{"silben"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  const std::vector<std::string> words = common::SplitWords(static_cast<int>(argv.size()), argv.data());
  auto out = std::make_shared<std::string>();
  common::Writer console = common::MemoryWriter(out, "Konsole");
  Outcome run;
  std::vector<std::string> hints;
  try {
    EXPECT_EQ(RunSilben(words, fs, console, hints), 0);
  } catch (const common::RunError&) {
    run.stopped = true;
  }
  console.Flush();
  run.console = *out;
  for (const std::string& line : hints) run.hints += line + "\n";
  return run;
}

class RunSilbenCases : public ::testing::TestWithParam<SilbenCase> {};

// The runs of the table, each over files in memory that hold what the run
// before left.
TEST_P(RunSilbenCases, ShowAndLeaveWhatTheTableSays) {
  const SilbenCase& c = GetParam();
  std::map<std::string, std::string> files = c.before;
  for (const SilbenRun& step : c.runs) {
    SCOPED_TRACE("run " + std::to_string(&step - c.runs.data() + 1));
    common::MemoryFileSystem fs(step.file_size_limit > 0 ? step.file_size_limit : static_cast<size_t>(-1));
    for (const auto& [name, content] : files) fs.Set(name, content);
    const Outcome run = Silben(step.args, fs);
    files = fs.Files();
    EXPECT_EQ(run.stopped, step.stops);
    EXPECT_EQ(run.console, step.console);
    EXPECT_EQ(run.hints, step.hints);
    EXPECT_EQ(files, step.after);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, RunSilbenCases, ::testing::ValuesIn(testing::SilbenCases()),
                         [](const ::testing::TestParamInfo<SilbenCase>& info) { return testing::TestName(info.param); });

// A base name is at most 255 characters, too long for a file name of a
// POSIX file system with its extension: here only.
TEST(RunSilben, CutsTheBaseNameAt255Characters) {
  const std::string base(255, 'X');
  const std::string grammar = "1 A W 1 1 0 0 0 #\r\n";
  common::MemoryFileSystem fs;
  fs.Set(base + ".GRA", grammar);
  const Outcome run = Silben({std::string(300, 'x')}, fs);
  EXPECT_EQ(run.console, kBanner + base + ".GRA  -->  " + base + ".GRA\r\n");
  EXPECT_EQ(fs.Files(), (std::map<std::string, std::string>{{base + ".BAK", grammar}, {base + ".GRA", grammar}}));
}

// On a console that shows code page 437 as UTF-8 the banner word is
// converted, while the name, which came in the terminal's own encoding,
// goes out as it came.
TEST(RunSilben, ShowsTheNameAsItCame) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  {
    common::MemoryFileSystem fs;
    fs.Set("B\xC3\xA4R.GRA", "1 A W 1 1 0 0 0 #\r\n");
    common::Writer console = common::Writer::ToFd(fds[1], "pipe", /*owns_fd=*/true, common::Cp437ToUtf8);
    std::vector<std::string> hints;
    EXPECT_EQ(RunSilben({"b\xC3\xA4r"}, fs, console, hints), 0);
    console.Close();
  }
  std::string shown;
  char buf[256];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) shown.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  EXPECT_EQ(shown, "Silben z\xC3\xA4hlen    : B\xC3\xA4R.GRA  -->  B\xC3\xA4R.GRA\r\n");
}

}  // namespace
}  // namespace syllables
