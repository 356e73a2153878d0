// SPDX-License-Identifier: MIT
// The command line of the name list maker: option letters after "/" and at
// most one plain argument, the name of the text file, in any order.
#pragma once

#include <bitset>
#include <string>
#include <string_view>
#include <vector>

namespace names {

/// A set over the 256 byte values, one bit per value; a character is a
/// member when its byte value is.
using OptionSet = std::bitset<256>;

/// The set of the given characters.
OptionSet MakeOptionSet(std::string_view letters);

/// True when the character `c` is a member of `set`.
inline bool HasOption(const OptionSet& set, char c) { return set.test(static_cast<unsigned char>(c)); }

/// Arguments are kept to this many characters.
inline constexpr size_t kMaxArgumentLength = 255;

/// The command line as it is kept for the whole run.
struct CommandLine {
  /// The argument words after the command's own name, as typed; argument
  /// number i (counted from 1) is arguments[i - 1].
  std::vector<std::string> arguments;
  /// The letters that follow a "/" at the start of an argument, upper-cased.
  OptionSet options;
  /// The number of arguments that do not begin with "/".
  int plain_parameter_count = 0;
  /// The number (from 1) of the next argument that NextParameter examines.
  size_t parameter_cursor = 1;
};

/// Collects the option letters and counts the plain arguments of `words`.
/// An argument "/" alone puts the blank into the set; "/DT" puts D alone.
CommandLine ScanOptions(std::vector<std::string> words);

/// True when every collected option letter is in `allowed` and the number
/// of plain arguments lies between `min` and `max`, both included.
bool OptionsValid(const CommandLine& command_line, const OptionSet& allowed, int min, int max);

/// The next plain argument at or after the cursor, as typed (its first 255
/// characters), moving the cursor past it; "" when none is left.
std::string NextParameter(CommandLine& command_line);

}  // namespace names
