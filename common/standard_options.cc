// SPDX-License-Identifier: MIT
#include "common/standard_options.h"

#include <cstring>

#include "common/program.h"
#include "common/writer.h"

#ifndef GW_VERSION
// Must be a string literal, since AnswerStandardOption joins it to its neighbours at compile time.
#define GW_VERSION "0"
#endif

namespace common {

// Recognises a lone help or version word and prints its answer: a result other than kNone is what
// AnswerStandardOption takes.
StandardOption FindStandardOption(int argc, const char* const* argv) {
  // argc counts the program name, so 2 means one argument.
  if (argc != 2 || argv[1] == nullptr) return StandardOption::kNone;
  if (std::strcmp(argv[1], "--help") == 0) return StandardOption::kHelp;
  if (std::strcmp(argv[1], "--version") == 0) return StandardOption::kVersion;
  return StandardOption::kNone;
}

int AnswerStandardOption(StandardOption option, const char* program, std::string_view help) {
  Writer out = Writer::ToFd(1, "Standardausgabe", /*owns_fd=*/false);
  return RunProgram(program, nullptr, [&] {
    if (option == StandardOption::kHelp) {
      out.Write(help);
    } else {
      out.Write(program);
      out.Write(" (grammatikwerkzeuge) " GW_VERSION "\n");
    }
    // Closed inside the lambda, so that a failing output still reaches RunProgram.
    out.Close();
    return 0;
  });
}

}  // namespace common
