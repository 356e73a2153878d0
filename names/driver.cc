// SPDX-License-Identifier: MIT
#include "names/driver.h"

#include <optional>

#include "common/charset.h"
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
    char letter = static_cast<char>(common::UpcaseAsciiByte(static_cast<unsigned char>(key[0])));
    if (letter == 'M' || letter == 'W') return letter;
  }
}

// The run from the banner on; the printer is opened when /D asks for it.
int RunWithPrinter(const std::vector<std::string>& words, Keyboard& keyboard,
                   common::FileSystem& fs, common::Writer& screen, const std::string& printer_path,
                   Printer& printer) {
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
  if (list_on_printer) printer = OpenPrinter(fs, printer_path);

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
  // The name came in the terminal's own encoding and is shown as it came.
  screen.WriteVerbatim(text_name);
  screen.Write(" -> ");
  screen.WriteVerbatim(name_file_name);
  screen.EndLine();
  screen.Flush();

  // Each name is looked up once; the lock keeps out a run that replaces
  // the same name file until this one has put its own in place. It is
  // taken only now, never while the run waits for a key.
  const std::string text_path = fs.Resolve(text_name);
  const std::string name_path = fs.Resolve(name_file_name);
  common::TargetLock lock = fs.LockTarget(name_path);
  common::FileInfo text_info;
  common::Result<common::Reader> text = fs.OpenRead(text_path, &text_info);
  if (!text) return FileError(screen);
  // A name file that is the text itself would replace the list.
  const common::Result<common::FileInfo> old_names = fs.Inspect(name_path);
  if (old_names && common::SameFile(*old_names, text_info)) return FileError(screen);
  // Nor may the listing go into either file.
  RefusePrinterOnFile(printer, fs, text_path);
  RefusePrinterOnFile(printer, fs, name_path);
  // The records go into a new file, which replaces the name file whole
  // once the list is converted; a run that stops before leaves the old one.
  common::Result<common::Replacement> name_file = fs.BeginReplace(name_path);
  if (!name_file) return FileError(screen);

  ListingTargets listing;
  if (list_on_screen) listing.screen = &screen;
  if (list_on_printer) listing.printer = &printer;
  uint8_t genus = gender == 'M' ? kGenusMasculine : kGenusFeminine;
  const ConversionEnd end = ConvertNames(*text, name_file->writer(), genus, listing);
  // A line that cannot be read ends the run with the records before it.
  if (end != ConversionEnd::kReadFailed) text->Close();
  fs.Finish(*name_file);
  if (fs.PutInPlace(*name_file) != 0 || end == ConversionEnd::kReadFailed) return FileError(screen);
  screen.Flush();
  return 0;
}

}  // namespace

int RunRuflist(const std::vector<std::string>& words, Keyboard& keyboard, common::FileSystem& fs,
               common::Writer& screen, const std::string& printer_path) {
  Printer printer;
  int status = RunWithPrinter(words, keyboard, fs, screen, printer_path, printer);
  // Every end the program describes closes the printer and the keyboard,
  // so that a failing close is not passed over.
  ClosePrinter(printer);
  keyboard.Close();
  return status;
}

}  // namespace names
