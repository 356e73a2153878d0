// SPDX-License-Identifier: MIT
// silben NAME: fills in the syllable bounds of the compiled grammar
// NAME.GRA and keeps the previous file as NAME.BAK.
#include <string>
#include <vector>

#include "common/cmdline.h"
#include "common/console.h"
#include "common/filesystem.h"
#include "common/program.h"
#include "syllables/driver.h"

int main(int argc, char** argv) {
  const std::vector<std::string> words = common::SplitWords(argc, argv);
  common::PosixFileSystem fs("silben");
  common::Writer console = common::OpenStdoutConsole();
  return common::RunProgram("silben", &console, [&] {
    std::vector<std::string> hints;
    const int status = syllables::RunSilben(words, fs, console, hints);
    console.Close();
    common::ShowHints(hints);
    return status;
  });
}
