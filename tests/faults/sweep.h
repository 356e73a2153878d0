// SPDX-License-Identifier: MIT
// Running a program again and again in a fresh folder, each time with the
// k-th call of one kind failing, and judging how each run ended.
#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/e2e.h"

namespace faults {

/// File names and contents of a folder.
using Files = std::map<std::string, std::string>;

/// A program run as a user would start it, in a folder of its own.
struct Scenario {
  std::string program;
  std::vector<std::string> args;
  /// The files put into the folder before the run.
  Files fixture;
  /// Standard input.
  std::string input;
  /// Extra environment; "{dir}" in a value stands for the run's folder.
  std::map<std::string, std::string> env;
  int timeout_seconds = 30;
};

/// Which call fails, and how (see fault_inject.cc for the meaning).
struct Fault {
  /// read, write, close, rename or unlink.
  std::string func;
  /// fail, short or full.
  std::string mode = "fail";
  /// The errno name of the failing call.
  std::string error = "EIO";
  /// The descriptors that count: files, stdout, stdin.
  std::string fds = "files";
  /// The number of the faulty call; 0 counts only.
  long nth = 0;

  /// For test names and failure messages, e.g. "write_full_ENOSPC_files".
  std::string Name() const;
};

/// Shows a fault by its name in gtest's messages.
void PrintTo(const Fault& fault, std::ostream* out);

/// What one run under a fault gave.
struct Outcome {
  e2e::RunResult result;
  /// The folder after the run.
  Files files;
  /// How many calls of the fault's kind were counted.
  long calls = 0;
  /// True when the fault was applied; false when nth lies past the last call.
  bool fired = false;
  /// The counted call that the fault hit: its number and its file.
  std::string fired_what;
};

/// Runs the scenario once in a fresh folder under `fault`.
Outcome RunUnder(const Scenario& scenario, const Fault& fault);

/// Runs the scenario with nothing failing and counts the calls of `fault`'s
/// kind; then runs it with call k failing for k = 1, 2, ... up to the last
/// call and once past it, and hands every run to `check`. When there are more
/// than `max_runs` calls, k takes the first ones, an even spread of the middle
/// ones and the last ones. Returns the number of calls counted.
long Sweep(const Scenario& scenario, Fault fault,
           const std::function<void(const Fault&, const Outcome&)>& check, long max_runs = 60);

/// A description of an outcome for failure messages: the fault, the call it
/// hit, the exit status and the ends of both outputs.
std::string Describe(const Fault& fault, const Outcome& outcome);

/// The exit status of the run-time error stop.
inline constexpr int kRunErrorStatus = 2;

/// What every run must show, whatever the program (`name`, the first word of
/// its error line): it ended by itself with status 0 and nothing on standard
/// error, or through the run-time error stop with exactly one line there; a
/// write or close that failed never ends in status 0; a short write or read
/// that ends in status 0 changed nothing; a run that met no fault equals the
/// undisturbed `reference` in everything. Failures go to gtest.
void CheckCommon(const std::string& name, const Fault& fault, const Outcome& outcome,
                 const Outcome& reference);

/// True when `err` is exactly one line ending in a line feed.
bool OneLine(const std::string& err);

/// True when `a` is a prefix of `b`.
bool IsPrefix(const std::string& a, const std::string& b);

/// The number of times `part` occurs in `text`.
size_t Occurrences(const std::string& text, const std::string& part);

/// The first byte at which `a` and `b` differ, as a short text.
std::string FirstDifference(const std::string& a, const std::string& b);

}  // namespace faults
