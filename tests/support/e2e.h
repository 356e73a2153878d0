// SPDX-License-Identifier: MIT
// Running a built program in a fresh folder, as a user would, and looking
// at what it wrote.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace e2e {

/// What one run of a program gave.
struct RunResult {
  /// The exit status, or 128 + the signal number when a signal ended it.
  int status = -1;
  /// Everything written to standard output, byte for byte.
  std::string out;
  /// Everything written to standard error.
  std::string err;
};

/// Options of one run.
struct RunOptions {
  /// The working folder; the current one when empty.
  std::string cwd;
  /// Bytes fed to standard input (through a pipe); none gives /dev/null.
  std::string input;
  /// Extra environment variables.
  std::map<std::string, std::string> env;
  /// Environment variables removed (before `env` is applied).
  std::vector<std::string> unset_env;
  /// Standard output goes to this path instead of a pipe when not empty
  /// (for example /dev/full); `out` then stays empty.
  std::string stdout_path;
  /// Seconds after which the program is killed (status 128 + SIGKILL).
  int timeout_seconds = 60;
};

/// Runs `program` with `args` (each passed as one argv entry).
RunResult Run(const std::string& program, const std::vector<std::string>& args,
              const RunOptions& options = {});

/// Runs `program` with standard input, output and error on a new
/// pseudo-terminal that is its controlling terminal, and gives what the
/// terminal showed in `out` (its output processing turns LF into CR LF).
/// `input` and `stdout_path` are not used; nothing is typed.
RunResult RunOnTerminal(const std::string& program, const std::vector<std::string>& args,
                        const RunOptions& options = {});

/// A fresh temporary folder, removed with its content at destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  /// path() + "/" + name.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

/// The whole content of a file; throws std::system_error, with the reason,
/// when it cannot be read. Every failure of the support throws so.
std::string ReadFile(const std::string& path);
/// True when the path exists (a dangling link counts).
bool Exists(const std::string& path);
/// Writes `content` to `path`, replacing it; throws std::system_error.
void WriteFile(const std::string& path, const std::string& content);
/// The names in a folder, sorted, without "." and "..".
std::vector<std::string> ListDir(const std::string& path);

}  // namespace e2e
