// SPDX-License-Identifier: MIT
#include "names/options.h"

#include <utility>

#include "common/charset.h"

namespace names {

// Sorts command-line words into slash options and plain parameters in one scan, checks them
// against a permitted set and count, and hands out the plain words one by one through a cursor
// kept in the CommandLine.
OptionSet MakeOptionSet(std::string_view letters) {
  OptionSet set;
  // Without the cast, a byte above 127 would turn into a huge index where char is signed, and set
  // would throw.
  for (char c : letters) set.set(static_cast<unsigned char>(c));
  return set;
}

CommandLine ScanOptions(std::vector<std::string> words) {
  CommandLine command_line;
  command_line.arguments = std::move(words);
  for (const std::string& word : command_line.arguments) {
    // Only this copy is upper-cased; the stored words keep their case for NextParameter.
    std::string a = common::UpcaseUmlaut(std::string_view(word).substr(0, kMaxArgumentLength));
    if (!a.empty() && a[0] == '/') {
      // The blank makes a second character of a bare "/".
      a.push_back(' ');
      command_line.options.set(static_cast<unsigned char>(a[1]));
    } else {
      ++command_line.plain_parameter_count;
    }
  }
  return command_line;
}

bool OptionsValid(const CommandLine& command_line, const OptionSet& allowed, int min, int max) {
  OptionSet outside = command_line.options & ~allowed;
  return outside.none() && min <= command_line.plain_parameter_count &&
         command_line.plain_parameter_count <= max;
}

std::string NextParameter(CommandLine& command_line) {
  const std::vector<std::string>& args = command_line.arguments;
  size_t& cursor = command_line.parameter_cursor;
  while (cursor <= args.size() && !args[cursor - 1].empty() && args[cursor - 1][0] == '/') ++cursor;
  // Once the words run out the cursor rests at size() + 1, so later calls give "" again; an empty
  // argument also gives "", but moves the cursor on.
  if (cursor > args.size()) return "";
  std::string result = args[cursor - 1].substr(0, kMaxArgumentLength);
  ++cursor;
  return result;
}

}  // namespace names
