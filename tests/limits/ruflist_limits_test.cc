// SPDX-License-Identifier: MIT
// ruflist at and beyond its fixed sizes: text lines cut at 255 characters,
// names at 15, file names at 100, and a list of a million names converted
// in bounded memory.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/limits/limits.h"

namespace limits {
namespace {

/// The record that ruflist writes first in a run (bytes that no name has
/// reached yet are 0).
std::string FirstRecord(const std::string& name, char genus, char betonung) {
  std::string r(18, '\0');
  r[0] = static_cast<char>(name.size());
  name.copy(&r[1], name.size());
  r[16] = genus;
  r[17] = betonung;
  return r;
}

class RuflistLineLength : public testing::TestWithParam<size_t> {};

// A line of the length under test ending in "2", then ANNA: the "2" counts
// only while it lies within the first 255 characters, and the name keeps
// its first 15.
TEST_P(RuflistLineLength, KeepsTheFirst255) {
  const size_t length = GetParam();
  e2e::TempDir dir;
  e2e::WriteFile(dir / "NAMEN.TXT", std::string(length - 1, 'A') + "2\r\nanna\r\n");
  faults::SpawnResult r = RunIn(dir, RUFLIST, {"/M", "namen"});
  std::string nam = e2e::ReadFile(dir / "NAMEN.NAM");
  ASSERT_EQ(nam.size(), 36u);
  EXPECT_EQ(nam.substr(0, 18), FirstRecord(std::string(15, 'A'), 1, length <= 255 ? 2 : 1));
  EXPECT_EQ(nam.substr(18, 5), "\x04" "ANNA");
  ExpectPeakUnder(r, kStreamingBoundKb);
}

INSTANTIATE_TEST_SUITE_P(Lengths, RuflistLineLength,
                         testing::Values(100, 101, 130, 131, 255, 256, 1000000));

// The text file's name keeps its first 100 characters: a name of 100 is
// found, one of 101 has lost the last letter of its extension.
TEST(RuflistFileName, KeepsTheFirst100) {
  for (size_t length : {100, 101}) {
    e2e::TempDir dir;
    std::string name = std::string(length - 4, 'N') + ".TXT";
    e2e::WriteFile(dir / name, "anna\r\n");
    faults::SpawnResult r = RunIn(dir, RUFLIST, {"/W", name});
    bool found = length <= 100;
    EXPECT_EQ(r.out.find("Dateifehler!") == std::string::npos, found) << "length " << length;
    EXPECT_EQ(e2e::Exists(dir / (std::string(length - 4, 'N') + ".NAM")), found);
  }
}

// A typed file name of a million characters is cut like any other and
// names no file; the answer is read in bounded memory.
TEST(RuflistFileName, TypedMillionCharacters) {
  e2e::TempDir dir;
  faults::SpawnResult r = RunIn(dir, RUFLIST, {}, "w" + std::string(1000000, 'n') + "\r\n");
  EXPECT_NE(r.out.find("\r\nDateifehler!\r\n\x07"), std::string::npos);
  EXPECT_EQ(e2e::ListDir(dir.path()).size(), 0u);
  ExpectPeakUnder(r, kStreamingBoundKb);
}

// A million names, every seventh with a "2": one record each, in bounded
// memory.
TEST(RuflistMillionNames, StreamsInBoundedMemory) {
  const size_t count = 1000000;
  std::string text;
  text.reserve(14 * count);
  for (size_t i = 0; i < count; ++i) text += "Name" + std::to_string(i) + (i % 7 == 0 ? "2" : "") + "\r\n";
  e2e::TempDir dir;
  e2e::WriteFile(dir / "NAMEN.TXT", text);
  text.clear();
  text.shrink_to_fit();
  faults::SpawnResult r = RunIn(dir, RUFLIST, {"/W", "namen"});
  std::string nam = e2e::ReadFile(dir / "NAMEN.NAM");
  ASSERT_EQ(nam.size(), 18u * count);
  EXPECT_EQ(nam.substr(0, 18), FirstRecord("NAME0", 2, 2));
  EXPECT_EQ(nam.substr(18 * (count - 1), 1 + 10), "\x0a" "NAME999999");
  EXPECT_EQ(nam.substr(18 * count - 2), "\x02\x02");
  ExpectPeakUnder(r, kStreamingBoundKb);
  RecordProperty("peak_kb", std::to_string(r.max_rss_kb));
  RecordProperty("seconds", std::to_string(r.seconds));
}

// Under a file-size limit (`ulimit -f`) the name file stops growing: the
// run-time error stop with one line, and the file holds whole records
// only, as many as fit, also with every record listed.
TEST(RuflistFileSizeLimit, AFileThatCannotGrowLeavesNoNameFile) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "Name" + std::to_string(i) + "\r\n";
  e2e::TempDir good_dir;
  e2e::WriteFile(good_dir / "NAMEN.TXT", text);
  RunIn(good_dir, RUFLIST, {"/W", "namen"});
  const std::string whole = e2e::ReadFile(good_dir / "NAMEN.NAM");
  struct Case {
    long limit;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {200, {"/W", "namen"}},
      {1000, {"/W", "namen"}},
      {100000, {"/W", "namen"}},
      {1000, {"/W", "/T", "namen"}},
  };
  for (const Case& c : cases) {
    e2e::TempDir dir;
    e2e::WriteFile(dir / "NAMEN.TXT", text);
    faults::SpawnOptions options;
    options.cwd = dir.path();
    options.file_size_limit = c.limit;
    options.stdout_kind = faults::StdoutKind::kPath;
    options.stdout_path = "/dev/null";
    faults::SpawnResult r = faults::Spawn(RUFLIST, c.args, options);
    EXPECT_EQ(r.status, faults::kRunErrorStatus) << "limit " << c.limit << "; 128 + n is death by signal n";
    EXPECT_TRUE(faults::OneLine(r.err)) << r.err;
    // No part of a name file is left, nor a new file beside it.
    EXPECT_EQ(e2e::ListDir(dir.path()), std::vector<std::string>{"NAMEN.TXT"}) << "limit " << c.limit;
    EXPECT_EQ(e2e::ReadFile(dir / "NAMEN.TXT"), text);
  }
}

}  // namespace
}  // namespace limits
