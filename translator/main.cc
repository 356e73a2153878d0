// SPDX-License-Identifier: MIT
// umsetzen NAME: translates the grammar source NAME.BGR into the compiled
// grammar NAME.GRA.
#include <string>
#include <vector>

#include "common/cmdline.h"
#include "common/console.h"
#include "common/filesystem.h"
#include "common/program.h"
#include "common/standard_options.h"
#include "common/standard_descriptors.h"
#include "translator/driver.h"

namespace {

/// What "umsetzen --help" shows.
constexpr char kHelp[] =
    "Aufruf: umsetzen NAME\n"
    "\n"
    "Uebersetzt die Grammatikquelle NAME.BGR in die Grammatik NAME.GRA, in der\n"
    "jeder Verweis auf eine Regel eine Nummer ist. NAME ohne Extension; a-z\n"
    "werden zu A-Z. Meldungen zu Fehlern in der Quelle stehen auf der Konsole,\n"
    "die Uebersetzung geht weiter.\n"
    "\n"
    "  umsetzen --help     diese Hilfe\n"
    "  umsetzen --version  die Version\n"
    "\n"
    "Danach die Wortklassen einsetzen (grammatik wortklassen NAME.GRA NAME.GRA)\n"
    "und die Silben zaehlen (silben NAME), oder alles auf einmal mit\n"
    "grammatik bauen NAME. Mehr: man umsetzen\n";

}  // namespace

int main(int argc, char** argv) {
  // Before anything opens a file: see GuardStandardDescriptors.
  common::GuardStandardDescriptors();
  // The one departure from the argument rules, where each word is a name.
  if (const common::StandardOption option = common::FindStandardOption(argc, argv);
      option != common::StandardOption::kNone)
    return common::AnswerStandardOption(option, "umsetzen", kHelp);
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
