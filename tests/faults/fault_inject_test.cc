// SPDX-License-Identifier: MIT
// The fault library on a probe program whose calls are known: each kind of
// fault must hit exactly the call it names, with the error it names.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tests/faults/sweep.h"

namespace faults {
namespace {

/// The probe's report when nothing fails, one entry per line.
const std::vector<std::string> kUndisturbed = {
    "write 3", "write 4", "write 1", "close 0", "closed-fd-gone 1", "read 4", "read 4",
    "close 0", "rename 0", "unlink 0", "stdout 4", "stdin 3",
};

struct ProbeCase {
  Fault fault;
  /// Lines of the report that differ from kUndisturbed: index and text. The
  /// second read shows how many of the 8 bytes reached the file.
  std::vector<std::pair<int, std::string>> changed;
  /// Counted calls.
  long calls;
  /// What the fault hit, empty when nothing.
  std::string hit;
  /// A file the probe leaves behind because a call failed, or empty.
  std::string left;
};

const ProbeCase kCases[] = {
    {{"write", "fail", "ENOSPC", "files", 2}, {{1, "write -1 28"}, {6, "read 0"}}, 3, "2 a", ""},
    {{"write", "fail", "EIO", "files", 4}, {}, 3, "", ""},
    {{"write", "short", "EIO", "files", 1}, {{0, "write 2"}, {6, "read 3"}}, 3, "1 a", ""},
    {{"write", "full", "ENOSPC", "files", 2}, {{1, "write 3"}, {2, "write -1 28"}, {6, "read 2"}}, 3, "2 a", ""},
    {{"write", "full", "ENOSPC", "files", 3}, {{2, "write -1 28"}, {6, "read 3"}}, 3, "3 a", ""},
    {{"write", "fail", "EIO", "stdout", 1}, {{10, "stdout -1 5"}}, 1, "1 pipe", ""},
    {{"read", "fail", "EIO", "files", 2}, {{6, "read -1 5"}}, 2, "2 a", ""},
    {{"read", "short", "EIO", "files", 1}, {{5, "read 3"}, {6, "read 5"}}, 2, "1 a", ""},
    {{"read", "fail", "EIO", "stdin", 1}, {{11, "stdin -1 5"}}, 1, "1 pipe", ""},
    {{"close", "fail", "EIO", "files", 1}, {{3, "close -1 5"}}, 2, "1 a", ""},
    {{"rename", "fail", "EIO", "files", 1}, {{8, "rename -1 5"}, {9, "unlink -1 2"}}, 1, "1 a -> b", "a"},
    {{"unlink", "fail", "EIO", "files", 1}, {{9, "unlink -1 5"}}, 1, "1 b", "b"},
};

void PrintTo(const ProbeCase& c, std::ostream* out) { *out << c.fault.Name() << " k=" << c.fault.nth; }

class FaultInjectTest : public testing::TestWithParam<ProbeCase> {};

TEST_P(FaultInjectTest, HitsTheNamedCall) {
  const ProbeCase& c = GetParam();
  Scenario probe{FAULT_PROBE, {}, {}, "xyz", {}, 10};
  Outcome outcome = RunUnder(probe, c.fault);
  std::vector<std::string> lines = kUndisturbed;
  for (const auto& [index, text] : c.changed) lines[static_cast<size_t>(index)] = text;
  std::string expected;
  for (const std::string& line : lines) expected += line + "\n";
  EXPECT_EQ(outcome.result.status, 0);
  EXPECT_EQ(outcome.result.err, expected);
  EXPECT_EQ(outcome.calls, c.calls);
  EXPECT_EQ(outcome.fired, !c.hit.empty());
  // Descriptor numbers depend on what the test runner leaves open, and a
  // pipe's name carries its inode number.
  std::string hit = std::regex_replace(outcome.fired_what, std::regex("fd [0-9]+ "), "");
  EXPECT_EQ(hit.substr(0, c.hit.size()), c.hit);
  if (!c.left.empty()) {
    ASSERT_EQ(outcome.files.size(), 1u);
    EXPECT_EQ(outcome.files.begin()->first, c.left);
  } else {
    EXPECT_TRUE(outcome.files.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FaultInjectTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ProbeCase>& info) {
                           return info.param.fault.Name() + "_" +
                                  std::to_string(info.param.fault.nth);
                         });

}  // namespace
}  // namespace faults
