// SPDX-License-Identifier: MIT
// Running a built program with standard output closed, on a pipe nobody
// reads, or into a file, and measuring its time and peak memory.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace faults {

/// Where the program's standard output goes.
enum class StdoutKind {
  /// Captured into SpawnResult::out.
  kCapture,
  /// Descriptor 1 is closed when the program starts.
  kClosed,
  /// A pipe whose reading end is already closed: every write is a broken pipe.
  kBrokenPipe,
  /// The file SpawnOptions::stdout_path (for example /dev/full).
  kPath,
};

/// Options of one run.
struct SpawnOptions {
  /// The working folder; the current one when empty.
  std::string cwd;
  /// Extra environment variables.
  std::map<std::string, std::string> env;
  /// Bytes on standard input; /dev/null when empty.
  std::string input;
  /// When not empty, standard input is this file, opened for reading and
  /// writing (the shell's `<>FILE`), in place of `input`.
  std::string stdin_path;
  /// The most bytes a file may grow to (`ulimit -f`); 0 for no limit.
  long file_size_limit = 0;
  /// The most bytes the program's stack may grow to (`ulimit -s`); 0 for
  /// the limit in force.
  long stack_limit = 0;
  StdoutKind stdout_kind = StdoutKind::kCapture;
  /// Used with StdoutKind::kPath.
  std::string stdout_path;
  /// Seconds after which the program is killed.
  double timeout_seconds = 60;
  /// Runs the program through a small launcher that measures its peak
  /// memory (SpawnResult::max_rss_kb).
  bool measure_memory = false;
};

/// What one run gave.
struct SpawnResult {
  /// The exit status, or 128 + the signal number when a signal ended it.
  int status = -1;
  /// True when the program was killed for running too long.
  bool timed_out = false;
  /// Standard output (StdoutKind::kCapture only) and standard error.
  std::string out, err;
  /// The program's peak resident memory in kilobytes, with measure_memory.
  long max_rss_kb = 0;
  /// Wall-clock seconds from start to end.
  double seconds = 0;
};

/// Runs `program` with `args`; standard output and error are collected in
/// temporary files, so a program that writes much never blocks.
SpawnResult Spawn(const std::string& program, const std::vector<std::string>& args,
                  const SpawnOptions& options = {});

}  // namespace faults
