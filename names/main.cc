// SPDX-License-Identifier: MIT
// ruflist: turns a list of names NAME.TXT into the name file NAME.NAM.
// The screen is standard output, the keyboard standard input, the printer
// the device or file named by RUFLIST_PRINTER (default /dev/lp0).
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/cmdline.h"
#include "common/console.h"
#include "common/filesystem.h"
#include "common/program.h"
#include "common/standard_options.h"
#include "common/standard_descriptors.h"
#include "common/reader.h"
#include "names/driver.h"
#include "names/hints.h"
#include "names/keyboard.h"
#include "names/terminal.h"

namespace {

/// What "ruflist --help" shows.
constexpr char kHelp[] =
    "Aufruf: ruflist [/D] [/M] [/T] [/W] [NAME]\n"
    "\n"
    "Macht aus der Namensliste NAME.TXT (ein Name je Zeile, Zeilenende CR LF)\n"
    "die Namensdatei NAME.NAM aus Datensaetzen zu 18 Bytes. Ohne /M oder /W\n"
    "fragt es nach dem Geschlecht, ohne NAME nach der Datei.\n"
    "\n"
    "  /D  jeden Datensatz auch auf dem Drucker auflisten\n"
    "  /M  alle Namen maennlich\n"
    "  /T  jeden Datensatz auf dem Bildschirm auflisten\n"
    "  /W  alle Namen weiblich\n"
    "\n"
    "  ruflist --help     diese Hilfe\n"
    "  ruflist --version  die Version\n"
    "\n"
    "Mehr: man ruflist\n";

}  // namespace

int main(int argc, char** argv) {
  // Before anything opens a file: see GuardStandardDescriptors.
  common::GuardStandardDescriptors();
  // The one departure from the argument rules, where each word is a name.
  if (const common::StandardOption option = common::FindStandardOption(argc, argv);
      option != common::StandardOption::kNone)
    return common::AnswerStandardOption(option, "ruflist", kHelp);
  std::vector<std::string> words = common::SplitWords(argc, argv);
  const char* printer_env = std::getenv("RUFLIST_PRINTER");
  std::string printer_path =
      printer_env != nullptr && *printer_env != '\0' ? printer_env : names::kDefaultPrinterPath;
  common::Writer screen = common::OpenStdoutConsole();
  common::PosixFileSystem fs("ruflist");
  bool screen_is_terminal = ::isatty(STDOUT_FILENO) == 1;
  // Outlives the run, so that its destructor puts the terminal back last.
  std::unique_ptr<names::Keyboard> keyboard;
  return common::RunProgram("ruflist", &screen, [&] {
    if (::isatty(STDIN_FILENO) == 1) {
      keyboard = std::make_unique<names::TerminalKeyboard>(STDIN_FILENO, common::LocaleIsUtf8(),
                                                           screen_is_terminal);
    } else {
      keyboard = std::make_unique<names::StreamKeyboard>(
          common::Reader::FromFd(::dup(STDIN_FILENO), "Standardeingabe"), screen_is_terminal);
    }
    names::ListStart seen;  // the start of the name list, for the hints
    int status = names::RunRuflist(words, *keyboard, fs, screen, printer_path, &seen);
    common::ShowHints(names::NameListHints(seen));
    return status;
  });
}
