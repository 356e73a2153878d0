#include "names/driver.h"

#include <optional>

#include "common/charset.h"
#include "common/run_error.h"
#include "names/conversion.h"
#include "names/file_names.h"
#include "names/name_record.h"
#include "names/options.h"
#include "names/printer.h"

namespace names {
namespace {

void Beep(common::Writer& screen) { screen.Put('\a'); }

// The end of a run whose file could not be opened, created or read.
int FileError(common::Writer& screen) {
  screen.EndLine();
  screen.Write("Dateifehler!");
  screen.EndLine();
  Beep(screen);
  screen.Flush();
  return 0;
}

// The gender letter M or W: from the options, or the first key that is
// one; every other key is passed over without a sign.
char ChooseGender(const CommandLine& command_line, Keyboard& keyboard, common::Writer& screen) {
  if (HasOption(command_line.options, 'M')) return 'M';
  if (HasOption(command_line.options, 'W')) return 'W';
  for (;;) {
    screen.Flush();
    std::string key = keyboard.ReadKey();
    if (key.size() != 1) continue;
    char letter = common::UpcaseAscii(key)[0];
    if (letter == 'M' || letter == 'W') return letter;
  }
}

// The run from the banner on, with the printer opened at the start.
int RunWithPrinter(const std::vector<std::string>& words, Keyboard& keyboard,
                   common::FileSystem& fs, common::Writer& screen, Printer& printer) {
  CommandLine command_line = ScanOptions(words);

  keyboard.ClearScreen(screen);
  screen.Write("RUFLIST");
  screen.EndLine();
  screen.Write("-------");
  screen.EndLine();
  screen.EndLine();
  screen.EndLine();

  if (!OptionsValid(command_line, MakeOptionSet("DMTW"), 0, 1)) {
    screen.Write("Unzul\x84ssige(r) Parameter!");
    screen.EndLine();
    Beep(screen);
    screen.Flush();
    return 0;
  }
  bool list_on_printer = HasOption(command_line.options, 'D');
  bool list_on_screen = HasOption(command_line.options, 'T');

  screen.Write("(M) M\x84nnliche  (W) Weibliche  : ");
  char gender = ChooseGender(command_line, keyboard, screen);
  screen.Put(gender);
  screen.EndLine();
  screen.EndLine();

  std::string typed;
  if (command_line.plain_parameter_count >= 1) {
    typed = NextParameter(command_line);
  } else {
    screen.Write("Dateiname : ");
    screen.Flush();
    typed = keyboard.ReadLine(screen, kMaxFileNameLength);
  }
  screen.EndLine();

  std::string text_name = TextFileName(typed);
  std::string name_file_name = NameFileName(text_name);

  screen.Write("Die Datei darf nur einen Namen pro Zeile enthalten!");
  screen.EndLine();
  screen.Write("Eine \"2\" im Namen bedeutet, da\xE1 die 2. Silbe betont ist!");
  screen.EndLine();
  screen.EndLine();
  screen.Write(text_name);
  screen.Write(" -> ");
  screen.Write(name_file_name);
  screen.EndLine();
  screen.Flush();

  std::optional<common::Reader> text = fs.OpenRead(text_name);
  if (!text) return FileError(screen);
  // Creating a name file that is the text itself would empty the list
  // before a line of it is read.
  if (fs.SameFile(text_name, name_file_name)) return FileError(screen);
  std::optional<common::Writer> name_file = fs.Create(name_file_name);
  if (!name_file) return FileError(screen);

  ListingTargets listing;
  if (list_on_screen) listing.screen = &screen;
  if (list_on_printer) listing.printer = &printer;
  uint8_t genus = gender == 'M' ? kGenusMasculine : kGenusFeminine;
  try {
    if (ConvertNames(*text, *name_file, genus, listing) == ConversionEnd::kReadFailed) {
      name_file->Close();
      return FileError(screen);
    }
    text->Close();
    name_file->Close();
  } catch (const common::RunError&) {
    // The records converted so far stay, whole, in the name file.
    try {
      name_file->Flush();
    } catch (const common::RunError&) {
      // The name file itself failed; what reached it is cut back below.
    }
    name_file->CutBackToWholeUnits(kRecordSize);
    throw;
  }
  screen.Flush();
  return 0;
}

}  // namespace

int RunRuflist(const std::vector<std::string>& words, Keyboard& keyboard, common::FileSystem& fs,
               common::Writer& screen, const std::string& printer_path) {
  Printer printer = OpenPrinter(fs, printer_path);
  int status = RunWithPrinter(words, keyboard, fs, screen, printer);
  // Every end the program describes closes the printer and the keyboard,
  // so that a failing close is not passed over.
  ClosePrinter(printer);
  keyboard.Close();
  return status;
}

}  // namespace names
