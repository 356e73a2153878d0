// SPDX-License-Identifier: MIT
// ruflist under failing reads, writes and closes of the name list, the
// name file, the printer, the keyboard and the screen: every run either
// converts the whole list, says "Dateifehler!" after a failed read (the
// records before it in place) or a failed rename (the old name file kept),
// or stops with one line on standard error and leaves the old name file.

#include <gtest/gtest.h>

#include <string>

#include "tests/faults/sweep.h"

namespace faults {
namespace {

/// Names with umlauts and a "2", lines that are dropped, blank lines, and a
/// last line without its line end.
const char kNames[] =
    "anna\r\n"
    "J\x81rgen\r\n"
    "#kommentar\r\n"
    "\r\n"
    "  2marie\r\n"
    "MAXIMILIANE-SOPHIE\r\n"
    "\x94zlem\r\n"
    "ANNA-2-LENA2\r\n"
    "Bo";

/// The gender key and the file name come from standard input; every record
/// is listed on the screen and on the printer.
Scenario Listing() {
  return {RUFLIST,   {"/T", "/D"}, {{"NAMEN.TXT", kNames}, {"LPT", ""}}, "xmnamen\r\n",
          {{"RUFLIST_PRINTER", "{dir}/LPT"}}, 30};
}

/// A list long enough that the list and the name file each outgrow one
/// buffer.
Scenario LongList() {
  std::string names;
  for (int i = 0; i < 7000; ++i) names += "Name" + std::to_string(i) + (i % 7 == 0 ? "2" : "") + "\r\n";
  return {RUFLIST, {"/W", "namen"}, {{"NAMEN.TXT", names}, {"LPT", ""}}, "",
          {{"RUFLIST_PRINTER", "{dir}/LPT"}}, 30};
}

const char kFileError[] = "\r\nDateifehler!\r\n\x07";

void CheckRun(const Scenario& scenario, const Outcome& reference, const Fault& fault,
              const Outcome& outcome) {
  SCOPED_TRACE(Describe(fault, outcome));
  CheckCommon("ruflist", fault, outcome, reference);
  auto files = outcome.files;
  auto full = reference.files;
  EXPECT_TRUE(files["NAMEN.TXT"] == scenario.fixture.at("NAMEN.TXT")) << "the list was changed";
  const bool has_nam = files.count("NAMEN.NAM") != 0;
  const std::string nam = has_nam ? files["NAMEN.NAM"] : "";
  EXPECT_EQ(nam.size() % 18, 0u) << "NAMEN.NAM ends in a partial record of " << nam.size() % 18
                                 << " bytes";
  EXPECT_TRUE(IsPrefix(nam, full["NAMEN.NAM"])) << "NAMEN.NAM: " << FirstDifference(nam, full["NAMEN.NAM"]);
  // A run that stops leaves no name file (there was none before it), or,
  // stopped by a failure after the rename, the whole one.
  if (outcome.result.status != 0 && has_nam) {
    EXPECT_TRUE(nam == full["NAMEN.NAM"]) << "a stopped run left part of a name file";
  }
  EXPECT_TRUE(IsPrefix(files["LPT"], full["LPT"])) << "printer: " << FirstDifference(files["LPT"], full["LPT"]);

  // A failed read of the list may end with the documented message.
  std::string screen = outcome.result.out;
  bool file_error = outcome.result.status == 0 && screen.size() >= sizeof kFileError - 1 &&
                    screen.compare(screen.size() - (sizeof kFileError - 1), std::string::npos,
                                   kFileError) == 0;
  if (file_error) {
    // A failed read keeps the records before it; a failed rename keeps the
    // name file as it was.
    EXPECT_TRUE(fault.func == "read" || (fault.func == "rename" && !has_nam))
        << "\"Dateifehler!\" after a failed " << fault.func;
    screen.resize(screen.size() - (sizeof kFileError - 1));
  } else if (outcome.result.status == 0) {
    EXPECT_TRUE(nam == full["NAMEN.NAM"]) << "a normal end without the whole name file";
  }
  EXPECT_TRUE(IsPrefix(screen, reference.result.out))
      << "screen: " << FirstDifference(screen, reference.result.out);

  // After a failed read, every record that was listed is in the file.
  if (file_error && fault.func == "read") {
    const size_t records = nam.size() / 18;
    EXPECT_GE(records, Occurrences(outcome.result.out, "- genus ")) << "records held back from the screen";
    EXPECT_GE(records, Occurrences(files["LPT"], "- genus ")) << "records held back from the printer";
  }

  files.erase("NAMEN.TXT");
  files.erase("NAMEN.NAM");
  files.erase("LPT");
  EXPECT_TRUE(files.empty()) << "a file was left behind: " << files.begin()->first;
}

struct RuflistCase {
  const char* scenario;
  Fault fault;
};

void PrintTo(const RuflistCase& c, std::ostream* out) { *out << c.scenario << " " << c.fault.Name(); }

class RuflistFaults : public testing::TestWithParam<RuflistCase> {};

TEST_P(RuflistFaults, KeepsWholeRecordsAndStopsCleanly) {
  Scenario scenario = std::string(GetParam().scenario) == "listing" ? Listing() : LongList();
  Outcome reference = RunUnder(scenario, Fault{"write", "fail", "EIO", "files", 0});
  ASSERT_EQ(reference.result.status, 0) << reference.result.err;
  ASSERT_GT(reference.files["NAMEN.NAM"].size(), 18u * 4);
  Sweep(scenario, GetParam().fault, [&](const Fault& fault, const Outcome& outcome) {
    CheckRun(scenario, reference, fault, outcome);
  });
}

const RuflistCase kCases[] = {
    {"listing", {"read", "fail", "EIO", "files"}},      {"listing", {"read", "short", "EIO", "files"}},
    {"listing", {"write", "fail", "ENOSPC", "files"}},  {"listing", {"write", "full", "ENOSPC", "files"}},
    {"listing", {"write", "short", "EIO", "files"}},    {"listing", {"close", "fail", "EIO", "files"}},
    {"listing", {"rename", "fail", "EIO", "files"}},    {"listing", {"unlink", "fail", "EIO", "files"}},
    {"listing", {"write", "fail", "EIO", "stdout"}},    {"listing", {"write", "short", "EIO", "stdout"}},
    {"long", {"read", "fail", "EIO", "files"}},         {"long", {"write", "fail", "ENOSPC", "files"}},
    {"long", {"write", "full", "ENOSPC", "files"}},     {"long", {"write", "short", "EIO", "files"}},
    {"long", {"close", "fail", "EIO", "files"}},
};

// A list ended by a 26 is read in one call, and nothing reads it again
// after the run: the one read that can fail is the conversion's, which
// ends in "Dateifehler!" and status 0, never in the run-time error stop.
TEST(RuflistFaultsOnce, AListEndedBy26IsReadInOneCall) {
  const Scenario scenario{RUFLIST,
                          {"/M", "namen"},
                          {{"NAMEN.TXT", "Anna\r\nBert\r\n\x1A" "Carl\r\n"}, {"LPT", ""}},
                          "",
                          {{"RUFLIST_PRINTER", "{dir}/LPT"}},
                          30};
  auto check = [&](const Fault& fault, const Outcome& outcome) {
    SCOPED_TRACE(Describe(fault, outcome));
    EXPECT_EQ(outcome.result.status, 0) << outcome.result.err;
    if (outcome.fired) {
      EXPECT_TRUE(outcome.result.out.ends_with(kFileError));
    }
  };
  long calls = Sweep(scenario, Fault{"read", "fail", "EIO", "files"}, check);
  EXPECT_EQ(calls, 1);
}

INSTANTIATE_TEST_SUITE_P(Calls, RuflistFaults, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RuflistCase>& info) {
                           return std::string(info.param.scenario) + "_" + info.param.fault.Name();
                         });

}  // namespace
}  // namespace faults
