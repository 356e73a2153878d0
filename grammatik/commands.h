// SPDX-License-Identifier: MIT
// The command line of grammatik: the global options and the table of
// commands, each of which takes the rest of the arguments.
#pragma once

#include <getopt.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/filesystem.h"
#include "common/writer.h"

namespace grammatik {

/// Exit status: no error.
inline constexpr int kExitClean = 0;
/// Exit status: the grammar has errors (or warnings under -Werror).
inline constexpr int kExitFaults = 1;
/// Exit status: a usage error, or the source cannot be read.
inline constexpr int kExitTrouble = 2;

/// What a command works with.
struct Context {
  common::FileSystem& fs;
  /// Standard output: help and version.
  common::Writer& out;
  /// Standard error: diagnostics and messages.
  common::Writer& err;
  /// The locale's character set is UTF-8: grammatik's own diagnostics on
  /// standard error are converted to it, on a terminal or not.
  bool err_utf8 = false;
  /// Standard output is a terminal that shows UTF-8: the console text of
  /// the programs, code page 437, is converted for it.
  bool out_utf8 = false;
  /// Where the program lies (see ProgramPath); its data files are found
  /// from there.
  std::string program_path;
  /// Standard error is a terminal (for --color=auto).
  bool err_terminal = false;
  /// NO_COLOR is set to a value that is not empty.
  bool no_color = false;
};

/// One command: `grammatik NAME ...`.
struct Command {
  /// The word that names it.
  std::string_view name;
  /// One line for the list of commands.
  std::string_view summary;
  /// Runs it on its arguments (the first is the command's name) and gives
  /// the exit status.
  int (*run)(Context& context, std::vector<std::string>& args);
};

/// Every command, in the order the help lists them.
extern const std::vector<Command> kCommands;

/// Runs `grammatik` with the arguments after the program's name and gives
/// the exit status. Failing reads and writes throw common::RunError.
int RunGrammatik(const std::vector<std::string>& args, Context& context);

/// Writes `message` on standard error after `who` (such as "grammatik
/// pruefen"), then where to read more; gives the status of a usage error.
/// The bytes go out as they came: grammatik's standard error converts none.
int UsageError(Context& context, std::string_view who, std::string_view message);

/// Writes `message`, made printable, on standard error after `who` and
/// ": " as a line of its own; gives `status`.
int CommandError(Context& context, std::string_view who, std::string_view message, int status);

/// Reads the options of `args` (args[0] is the program or command name)
/// with getopt_long, from the start and up to the first operand when
/// `short_options` begins with "+", otherwise among the operands too (GNU
/// order; `args` is then put in getopt's order, operands last):
/// `take` gets each option that `short_options` and `long_options` know,
/// with its value, and gives nullopt to go on or the exit status to end the
/// run with. A refused option is a usage error of `who`: a -W without its
/// value where `short_options` holds "W:", any other option unknown. Gives
/// nullopt when every option is read; optind is then the first operand.
std::optional<int> ReadOptions(Context& context, std::string_view who, std::vector<std::string>& args,
                               const char* short_options, const option* long_options,
                               const std::function<std::optional<int>(int opt, const char* value)>& take);

}  // namespace grammatik
