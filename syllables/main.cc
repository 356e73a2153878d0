// SPDX-License-Identifier: MIT
// silben NAME: fills in the syllable bounds of the compiled grammar
// NAME.GRA and keeps the previous file as NAME.BAK.
#include <string>
#include <vector>

#include "common/cmdline.h"
#include "common/console.h"
#include "common/filesystem.h"
#include "common/program.h"
#include "common/standard_options.h"
#include "syllables/driver.h"

namespace {

/// What "silben --help" shows.
constexpr char kHelp[] =
    "Aufruf: silben NAME\n"
    "\n"
    "Traegt in die Grammatik NAME.GRA die kleinste und die groesste Silbenzahl\n"
    "jeder Alternative ein; die vorige NAME.GRA bleibt als NAME.BAK. NAME ohne\n"
    "Extension; a-z werden zu A-Z. Die Grammatik braucht die Wortklassen an den\n"
    "Stellen 2 bis 9 (grammatik wortklassen NAME.GRA NAME.GRA).\n"
    "\n"
    "  silben --help     diese Hilfe\n"
    "  silben --version  die Version\n"
    "\n"
    "Mehr: man silben\n";

}  // namespace

int main(int argc, char** argv) {
  // The one departure from the argument rules, where each word is a name.
  if (const common::StandardOption option = common::FindStandardOption(argc, argv);
      option != common::StandardOption::kNone)
    return common::AnswerStandardOption(option, "silben", kHelp);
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
