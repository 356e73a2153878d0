// SPDX-License-Identifier: MIT
// The two words that every program answers although its command line has
// no options of that kind: "--help" and "--version", spelled exactly so,
// as the only argument. Every other command line goes to the program's
// run as before, where such a word would be a file name.
#pragma once

#include <string_view>

namespace common {

/// What the command line asks for.
enum class StandardOption {
  /// Anything but the two words alone: the program's own run.
  kNone,
  kHelp,
  kVersion,
};

/// kHelp for the one argument "--help", kVersion for "--version", kNone
/// for every other command line (the argument as given, before it is split
/// into words: " --help" stays a name).
StandardOption FindStandardOption(int argc, const char* const* argv);

/// Answers `option` (not kNone) for `program`: `help` or the line
/// "PROGRAM (grammatikwerkzeuge) VERSION" on standard output. Gives 0, or
/// the run-time error stop's status when standard output fails.
int AnswerStandardOption(StandardOption option, const char* program, std::string_view help);

}  // namespace common
