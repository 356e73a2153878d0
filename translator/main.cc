// SPDX-License-Identifier: MIT
// umsetzen NAME: translates the grammar source NAME.BGR into the compiled
// grammar NAME.GRA.
#include <string>
#include <vector>

#include "common/cmdline.h"
#include "common/console.h"
#include "common/filesystem.h"
#include "common/program.h"
#include "common/standard_descriptors.h"
#include "translator/driver.h"

int main(int argc, char** argv) {
  // Before anything opens a file: see GuardStandardDescriptors.
  common::GuardStandardDescriptors();
  std::vector<std::string> words = common::SplitWords(argc, argv);
  common::PosixFileSystem fs("umsetzen");
  common::Writer console = common::OpenStdoutConsole();
  return common::RunProgram("umsetzen", &console, [&] {
    std::vector<std::string> hints;
    int status = translator::RunUmsetzen(words, fs, console, &hints);
    console.Close();
    common::ShowHints(hints);
    return status;
  });
}
