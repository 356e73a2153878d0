// SPDX-License-Identifier: MIT
// silben under failing reads, writes, closes, renames, unlinks, syncs and
// changes of permission bits: whatever call fails, the grammar survives
// whole in NAME.GRA or NAME.BAK, no temporary file stays behind, and the run
// ends normally, with "Diskfehler", or through the run-time error stop. And
// the order of the syncs and the rename that puts the new grammar in place,
// from the trace of a run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/faults/sweep.h"

namespace faults {
namespace {

/// A consistent compiled grammar (the eight word classes at positions 2 to
/// 9) with a recursive rule, a reference outside 1..1000 (a console line),
/// and enough alternatives that reading and rewriting span several buffers.
std::string Grammar() {
  std::string g =
      "   1 SATZ 10 : 0 0 0 |\r\n#\r\n\r\n"
      "   2 SUBSTANTIV_SACHE HAUS 1 1 0 0 0\r\n"
      "                      TISCH 1 1 0 0 0\r\n#\r\n"
      "   3 SUBSTANTIV_PERSON FRAU 1 1 0 0 0\r\n#\r\n"
      "   4 SUBSTANTIV_T\x8eTIGKEIT LAUFEN 2 2 0 0 0\r\n#\r\n"
      "   5 SUBSTANTIV_ORT STADT 1 1 0 0 0\r\n#\r\n"
      "   6 SUBSTANTIV_EIGENNAME ANNA 2 2 0 0 0\r\n#\r\n"
      "   7 VERB GEHT 1 1 0 0 0\r\n#\r\n"
      "   8 ADJEKTIV SCH\x99N 1 1 0 0 0\r\n#\r\n"
      "   9 ADVERB OFT 1 1 0 0 0\r\n#\r\n"
      "  10 AUSSAGE   11    7 : 0 0 0\r\n|\r\n"
      "              12 : 0 0 0\r\n|\r\n#\r\n"
      "  11 SUBJEKT   12 ( KASUS-NOMINATIV    3 : 0 0 0\r\n|\r\n"
      "                6 : 0 0 0\r\n|\r\n#\r\n"
      "  12 ARTIKEL %%0001DER 1 1 0 0 0\r\n"
      "             DIE 1 1 0 0 0\r\n#\r\n"
      "  13 KETTE   13    8 : 0 0 0\r\n|\r\n#\r\n"
      "  14 FALSCH 1001 : 0 0 0\r\n|\r\n#\r\n";
  // Rules 15 to 40 are filler: 26 rules of 100 alternatives, about 30 bytes each, make some 78,000
  // bytes, which puts the text past the 65,536 the test insists on. 2 + a % 8 runs through 2 to 9
  // and starts over, so each reference names one of the eight word classes.
  for (int rule = 15; rule <= 40; ++rule) {
    g += "  " + std::to_string(rule) + " VIEL";
    for (int a = 0; a < 100; ++a)
      g += std::string(a == 0 ? "  " : "           ") + std::to_string(2 + a % 8) + "   12 : 0 0 0\r\n|\r\n";
    g += "#\r\n";
  }
  return g;
}

// Differs from Grammar(), so the text found in GRAM.BAK tells whether the old backup is still
// there or the original grammar has taken its place.
const char kOldBackup[] = "   1 SATZ 10 : 0 0 0 |\r\n#\r\n\r\n";

Scenario Counting() {
  return {SILBEN, {"gram"}, {{"GRAM.GRA", Grammar()}, {"GRAM.BAK", kOldBackup}}, "", {}, 30};
}

const char kDiskError[] = "Diskfehler\r\n";

/// The last part of a path.
std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

/// True when the call that a fault hit (as Outcome::fired_what has it: its
/// number, then the names) renamed a file onto `name`.
bool RenamedOnto(const std::string& fired_what, const std::string& name) {
  const size_t arrow = fired_what.rfind(" -> ");
  return arrow != std::string::npos && BaseName(fired_what.substr(arrow + 4)) == name;
}

class SilbenFaults : public testing::TestWithParam<Fault> {};

TEST_P(SilbenFaults, KeepsTheGrammarWhole) {
  Scenario scenario = Counting();
  const std::string original = scenario.fixture["GRAM.GRA"];
  Outcome reference = RunUnder(scenario, Fault{"write", "fail", "EIO", "files", 0});
  ASSERT_EQ(reference.result.status, 0) << reference.result.err;
  ASSERT_EQ(reference.files["GRAM.BAK"], original);
  const std::string annotated = reference.files["GRAM.GRA"];
  ASSERT_NE(annotated, original);
  ASSERT_GT(annotated.size(), 65536u) << "the fixture should span buffers";

  // The runs whose failing call was the rename of the new grammar onto
  // GRAM.GRA.
  int renames_into_place = 0;
  const long calls = Sweep(scenario, GetParam(), [&](const Fault& fault, const Outcome& outcome) {
    SCOPED_TRACE(Describe(fault, outcome));
    CheckCommon("silben", fault, outcome, reference);
    auto files = outcome.files;
    bool has_gra = files.count("GRAM.GRA") != 0;
    const std::string gra = has_gra ? files["GRAM.GRA"] : "";
    const std::string bak = files.count("GRAM.BAK") ? files["GRAM.BAK"] : "(missing)";
    if (has_gra) {
      EXPECT_TRUE(gra == original || gra == annotated)
          << "GRAM.GRA is neither the old nor the new grammar: " << FirstDifference(gra, annotated);
    }
    EXPECT_TRUE(bak == kOldBackup || bak == original) << "GRAM.BAK holds something else";
    EXPECT_TRUE((has_gra && (gra == original || gra == annotated)) || bak == original)
        << "the grammar is lost";

    // The run reads nothing once the new grammar is in place (the hint on
    // its rule numbers comes from the loading): a failed read never turns a
    // finished run into a failure.
    if (fault.func == "read" && has_gra && gra == annotated) {
      EXPECT_EQ(outcome.result.status, 0) << "a failed read after the new grammar was in place";
    }

    // The new grammar cannot be put in place: "Diskfehler" after all that
    // the run wrote before, and a normal end.
    if (outcome.fired && fault.mode == "fail" && RenamedOnto(outcome.fired_what, "GRAM.GRA")) {
      ++renames_into_place;
      EXPECT_EQ(outcome.result.status, 0);
      EXPECT_EQ(outcome.result.out, reference.result.out + kDiskError)
          << FirstDifference(outcome.result.out, reference.result.out + kDiskError);
    }

    std::string console = outcome.result.out;
    bool disk_error = outcome.result.status == 0 && console.size() >= sizeof kDiskError - 1 &&
                      console.compare(console.size() - (sizeof kDiskError - 1), std::string::npos,
                                      kDiskError) == 0;
    if (disk_error) {
      EXPECT_TRUE(fault.func == "rename" || fault.func == "unlink" || fault.func == "fchmod")
          << "\"Diskfehler\" after a failed " << fault.func;
      console.resize(console.size() - (sizeof kDiskError - 1));
    }
    EXPECT_TRUE(IsPrefix(console, reference.result.out))
        << "console: " << FirstDifference(console, reference.result.out);

    files.erase("GRAM.GRA");
    files.erase("GRAM.BAK");
    EXPECT_TRUE(files.empty()) << "a file was left behind: " << files.begin()->first;
  });
  // Every run reads, writes, closes, renames and syncs: a sweep that met
  // no call tested nothing.
  if (GetParam().func != "unlink" && GetParam().func != "fchmod") {
    EXPECT_GT(calls, 0) << "no " << GetParam().func << " was counted";
  }
  if (GetParam().func == "rename") {
    EXPECT_GT(renames_into_place, 0) << "no run failed the rename onto GRAM.GRA";
  }
}

// No entry sets nth, since Sweep is what moves the fault from call to call.
const Fault kFaults[] = {
    {"read", "fail", "EIO", "files"},     {"read", "short", "EIO", "files"},
    {"write", "fail", "ENOSPC", "files"}, {"write", "full", "ENOSPC", "files"},
    {"write", "short", "EIO", "files"},   {"close", "fail", "EIO", "files"},
    {"rename", "fail", "EIO", "files"},   {"rename", "fail", "EXDEV", "files"},
    {"unlink", "fail", "EIO", "files"},   {"fsync", "fail", "EIO", "files"},
    {"fchmod", "fail", "EPERM", "files"}, {"write", "fail", "EIO", "stdout"},
    {"write", "short", "EIO", "stdout"},
};

// One line of the fault library's trace: "FUNC TARGET n=ARG -> RESULT",
// TARGET "fd N PATH" for a call on a descriptor, "FROM -> TO" for a rename.
struct Call {
  std::string func;
  /// The descriptor's file (its path when the call was made), or the names
  /// of a rename, from and to.
  std::string path;
  std::string to;
  long long result = -1;
};

std::vector<Call> ReadTrace(const std::string& text) {
  std::vector<Call> calls;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    const size_t space = line.find(' ');
    const size_t n = line.rfind(" n=");
    const size_t result = line.rfind(" -> ");
    if (space == std::string::npos || n == std::string::npos || result == std::string::npos || result < n) continue;
    Call call;
    call.func = line.substr(0, space);
    std::string target = line.substr(space + 1, n - space - 1);
    if (target.rfind("fd ", 0) == 0) {
      const size_t path = target.find(' ', 3);
      call.path = path == std::string::npos ? "" : target.substr(path + 1);
    } else if (const size_t arrow = target.find(" -> "); arrow != std::string::npos) {
      call.path = target.substr(0, arrow);
      call.to = target.substr(arrow + 4);
    } else {
      call.path = target;
    }
    call.result = std::stoll(line.substr(result + 4));
    calls.push_back(call);
  }
  return calls;
}

bool IsSync(const Call& call) { return call.func == "fsync" || call.func == "fdatasync"; }
bool IsRename(const Call& call) { return call.func.rfind("rename", 0) == 0; }

// The new grammar is written, made durable and only then renamed onto
// GRAM.GRA; the folder is made durable after that rename. Whatever else
// happens in between (the backup made by a rename or by a link), the
// trace shows: the last write of the file that is renamed onto GRAM.GRA,
// then its sync, then the rename, then a sync of its folder.
TEST(SilbenSyncs, TheNewFileBeforeItsRenameAndTheFolderAfter) {
  Scenario scenario = Counting();
  e2e::TempDir side;
  scenario.env["FAULT_TRACE"] = side / "trace";
  const Outcome run = RunUnder(scenario, Fault{"write", "fail", "EIO", "files", 0});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const std::vector<Call> trace = ReadTrace(e2e::ReadFile(side / "trace"));

  size_t rename = trace.size();
  for (size_t i = 0; i < trace.size(); ++i)
    if (IsRename(trace[i]) && trace[i].result == 0 && BaseName(trace[i].to) == "GRAM.GRA") rename = i;
  ASSERT_LT(rename, trace.size()) << "no rename onto GRAM.GRA";
  const std::string file = BaseName(trace[rename].path);
  // A file made without a name is written before it is linked to one.
  std::string unnamed = file;
  for (size_t i = 0; i < rename; ++i)
    if (trace[i].func == "linkat" && trace[i].result == 0 && BaseName(trace[i].to) == file)
      unnamed = BaseName(trace[i].path);
  const auto is_file = [&](const Call& call) {
    const std::string name = BaseName(call.path);
    return name == file || name == unnamed;
  };

  size_t last_write = trace.size();
  for (size_t i = 0; i < rename; ++i)
    if (trace[i].func == "write" && is_file(trace[i])) last_write = i;
  ASSERT_LT(last_write, rename) << file << " was not written before its rename";

  std::string folder;
  for (size_t i = last_write + 1; i < rename && folder.empty(); ++i)
    if (IsSync(trace[i]) && trace[i].result == 0 && is_file(trace[i]))
      folder = trace[i].path.substr(0, trace[i].path.rfind('/'));
  ASSERT_FALSE(folder.empty()) << file << " was not synced between its last write and its rename";

  bool folder_synced = false;
  for (size_t i = rename + 1; i < trace.size(); ++i)
    folder_synced = folder_synced || (IsSync(trace[i]) && trace[i].result == 0 && trace[i].path == folder);
  EXPECT_TRUE(folder_synced) << "the folder " << folder << " was not synced after the rename";
}

// Name() becomes the test's suffix, and GoogleTest wants suffixes to be unique, so two entries
// must not share a name.
INSTANTIATE_TEST_SUITE_P(Calls, SilbenFaults, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault>& info) { return info.param.Name(); });

}  // namespace
}  // namespace faults
