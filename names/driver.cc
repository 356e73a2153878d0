// SPDX-License-Identifier: MIT
#include "names/driver.h"

#include <optional>
#include <string_view>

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
    char letter = static_cast<char>(common::UpcaseAsciiByte(static_cast<unsigned char>(key[0])));
    if (letter == 'M' || letter == 'W') return letter;
  }
}

// What the questions at the start of a run settled.
struct RunAnswers {
  /// The text file's name, as the program formed it.
  std::string text_name;
  /// The name file's name, formed from the text file's.
  std::string name_file_name;
  /// The gender letter, M or W.
  char gender = 'M';
  /// True when every record is listed on the screen (/T).
  bool list_on_screen = false;
  /// True when every record is listed on the printer (/D).
  bool list_on_printer = false;
};

// The dialogue of a run: the banner, the check of the command line, the
// gender, the file name and the lines that announce the conversion.
// Nullopt when the command line is rejected, which ends the run.
std::optional<RunAnswers> AskForTheRun(const std::vector<std::string>& words, Keyboard& keyboard,
                                       common::Writer& screen) {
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
    return std::nullopt;
  }
  RunAnswers answers;
  answers.list_on_printer = HasOption(command_line.options, 'D');
  answers.list_on_screen = HasOption(command_line.options, 'T');

  keyboard.Ask(screen, "(M) M\x84nnliche  (W) Weibliche  : ");
  answers.gender = ChooseGender(command_line, keyboard, screen);
  screen.Put(answers.gender);
  screen.EndLine();
  screen.EndLine();

  std::string typed;
  if (command_line.plain_parameter_count >= 1) {
    typed = NextParameter(command_line);
  } else {
    keyboard.Ask(screen, "Dateiname : ");
    screen.Flush();
    typed = keyboard.ReadLine(screen, kMaxFileNameLength);
  }
  screen.EndLine();

  answers.text_name = TextFileName(typed);
  answers.name_file_name = NameFileName(answers.text_name);

  screen.Write("Die Datei darf nur einen Namen pro Zeile enthalten!");
  screen.EndLine();
  screen.Write("Eine \"2\" im Namen bedeutet, da\xE1 die 2. Silbe betont ist!");
  screen.EndLine();
  screen.EndLine();
  // The name came in the terminal's own encoding and is shown as it came.
  screen.WriteVerbatim(answers.text_name);
  screen.Write(" -> ");
  screen.WriteVerbatim(answers.name_file_name);
  screen.EndLine();
  screen.Flush();
  return answers;
}

// The first span of `text`, which the conversion then reads: the bytes that
// its first read gives, looked at before and not consumed. Nullopt when
// that read fails, as it would have failed in the conversion.
std::optional<std::string_view> FirstSpan(common::Reader& text) {
  try {
    return text.Available();
  } catch (const common::RunError&) {
    return std::nullopt;
  }
}

// The conversion of the opened `text` into the new name file `name_file`,
// with records of gender `genus` listed on `listing`, up to the end of the
// run: the name file in place of the old one, or "Dateifehler!" on
// `screen` when a line cannot be read (with the records before it in
// place) or the name file cannot be put in place. The start of the text
// as read goes to `seen` under `text_name` when it is not null. Returns
// the exit status; a failure that ends the run at once throws
// common::RunError, and the old name file stays.
int ConvertList(common::Reader& text, const std::string& text_name, common::FileSystem& fs,
                common::Replacement& name_file, uint8_t genus, const ListingTargets& listing,
                common::Writer& screen, ListStart* seen) {
  std::optional<std::string_view> first = FirstSpan(text);
  if (first && seen != nullptr) *seen = ListStartOf(text_name, *first, text.Size());
  const bool read_failed =
      !first || ConvertNames(text, name_file.writer(), genus, listing) == ConversionEnd::kReadFailed;
  if (!read_failed) text.Close();
  fs.Finish(name_file);
  if (fs.PutInPlace(name_file) != 0 || read_failed) return FileError(screen);
  screen.Flush();
  return 0;
}

// The run from the banner on; the printer is opened when /D asks for it.
int RunWithPrinter(const std::vector<std::string>& words, Keyboard& keyboard,
                   common::FileSystem& fs, common::Writer& screen, const std::string& printer_path,
                   Printer& printer, ListStart* seen) {
  std::optional<RunAnswers> answers = AskForTheRun(words, keyboard, screen);
  if (!answers) return 0;
  if (answers->list_on_printer) printer = OpenPrinter(fs, printer_path);

  // Each name is looked up once; the lock keeps out a run that replaces
  // the same name file until this one has put its own in place. It is
  // taken only now, never while the run waits for a key.
  const std::string text_path = fs.Resolve(answers->text_name);
  const std::string name_path = fs.Resolve(answers->name_file_name);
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
  if (answers->list_on_screen) listing.screen = &screen;
  if (answers->list_on_printer) listing.printer = &printer;
  uint8_t genus = answers->gender == 'M' ? kGenusMasculine : kGenusFeminine;
  return ConvertList(*text, answers->text_name, fs, *name_file, genus, listing, screen, seen);
}

}  // namespace

int RunRuflist(const std::vector<std::string>& words, Keyboard& keyboard, common::FileSystem& fs,
               common::Writer& screen, const std::string& printer_path, ListStart* seen) {
  Printer printer;
  int status = RunWithPrinter(words, keyboard, fs, screen, printer_path, printer, seen);
  // Every end the program describes closes the printer and the keyboard,
  // so that a failing close is not passed over.
  ClosePrinter(printer);
  keyboard.Close();
  return status;
}

}  // namespace names
