// SPDX-License-Identifier: MIT
// Test support, not part of silben: whole runs of silben as a table of
// cases, each a folder before and the runs made in it one after the other,
// with what each run shows and leaves. The unit tests make the runs through
// RunSilben over files in memory, the end-to-end tests with the built
// program in a folder of its own: one table, two ways.
#pragma once

#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace syllables::testing {

/// Files by name, with their contents.
using Files = std::map<std::string, std::string>;

/// One run and what it gives.
struct SilbenRun {
  /// The arguments as a shell hands them over; silben splits them into
  /// words.
  std::vector<std::string> args;
  /// No file may grow beyond this many bytes, as on a full disk; 0 for no
  /// limit.
  size_t file_size_limit = 0;
  /// True when the run ends through the run-time error stop.
  bool stops = false;
  /// The console (standard output).
  std::string console;
  /// The hint lines, each ended by LF (standard error of a run that does
  /// not stop).
  std::string hints;
  /// The files after the run.
  Files after;
};

/// A folder and the runs made in it.
struct SilbenCase {
  const char* name;
  Files before;
  std::vector<SilbenRun> runs;
};

/// Shows a case by its name in gtest's messages.
inline void PrintTo(const SilbenCase& c, std::ostream* out) { *out << c.name; }

/// The case's name as a test's name: letters and digits, "_" for the rest.
std::string TestName(const SilbenCase& c);

/// The table.
std::vector<SilbenCase> SilbenCases();

/// A grammar of four rules with conditions, a sequence spanning two lines,
/// terminals with negative counts, a reference outside 1..1000 and a ^Z
/// after its last rule.
const std::string& SampleGrammar();
/// What silben makes of it.
const std::string& SampleAnnotated();

}  // namespace syllables::testing
