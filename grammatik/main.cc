// SPDX-License-Identifier: MIT
// grammatik: the grammar author's front-end to umsetzen and silben.
#include <unistd.h>

#include <string>
#include <vector>

#include "common/console.h"
#include "common/filesystem.h"
#include "common/program.h"
#include "common/standard_descriptors.h"
#include "common/writer.h"
#include "grammatik/commands.h"

int main(int argc, char** argv) {
  // Before anything opens a file: see GuardStandardDescriptors.
  common::GuardStandardDescriptors();
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  common::PosixFileSystem fs("grammatik");
  common::Writer out = common::Writer::ToFd(1, "Standardausgabe", false);
  common::Writer err = common::Writer::ToFd(2, "Standardfehlerausgabe", false);
  grammatik::Context context{fs, out, err, isatty(2) == 1 && common::LocaleIsUtf8()};
  return common::RunProgram("grammatik", &err, [&] {
    const int status = grammatik::RunGrammatik(args, context);
    out.Close();
    err.Close();
    return status;
  });
}
