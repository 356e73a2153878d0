// SPDX-License-Identifier: MIT
#include "names/driver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <string_view>

#include "common/charset.h"
#include "common/fatal_signals.h"
#include "common/run_error.h"
#include "names/conversion.h"
#include "names/file_names.h"
#include "names/name_record.h"
#include "names/options.h"
#include "names/printer.h"

namespace names {
namespace {

void Beep(common::Writer& screen) { screen.Put('\a'); }

// The descriptor of the name file while records go into it, for the
// clean-up on a signal that ends the run; -1 otherwise.
std::atomic<int> g_name_file_fd{-1};

// Cuts the name file back to whole records, should a signal have ended a
// write in the middle of one. Runs in the signal handler.
void CutNameFileToWholeRecords() {
  int fd = g_name_file_fd.load();
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0) return;
  off_t part = st.st_size % static_cast<off_t>(kRecordSize);
  if (part != 0) {
    int ignored = ::ftruncate(fd, st.st_size - part);
    (void)ignored;
  }
}

// Keeps the clean-up above in place while it lives; it must end before
// the name file's descriptor is closed.
class NameFileOnSignal {
 public:
  explicit NameFileOnSignal(const common::Writer& name_file) {
    if (name_file.descriptor() < 0) return;
    common::SignalBlock block;
    g_name_file_fd.store(name_file.descriptor());
    active_ = common::AddSignalCleanup(CutNameFileToWholeRecords);
  }
  ~NameFileOnSignal() { End(); }
  /// Takes the clean-up away.
  void End() {
    common::SignalBlock block;
    g_name_file_fd.store(-1);
    if (active_) common::RemoveSignalCleanup(CutNameFileToWholeRecords);
    active_ = false;
  }
  NameFileOnSignal(const NameFileOnSignal&) = delete;
  NameFileOnSignal& operator=(const NameFileOnSignal&) = delete;

 private:
  bool active_ = false;
};

// The end of a run whose file could not be opened, created or read.
int FileError(common::Writer& screen) {
  screen.EndLine();
  screen.Write("Dateifehler!");
  screen.EndLine();
  Beep(screen);
  screen.Flush();
  return 0;
}

// Closes the name file at the end of a conversion: every record is handed
// over while the clean-up still watches, then the file is closed.
void CloseNameFile(common::Writer& name_file, NameFileOnSignal& cut_on_signal) {
  name_file.Flush();
  cut_on_signal.End();
  name_file.Close();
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

  screen.Write("(M) M\x84nnliche  (W) Weibliche  : ");
  answers.gender = ChooseGender(command_line, keyboard, screen);
  screen.Put(answers.gender);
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

// The conversion of the opened `text` into the created `name_file`, whose
// clean-up on a signal `cut_on_signal` keeps, with records of gender
// `genus` listed on `listing`, up to the end of the run: both files closed,
// or "Dateifehler!" on `screen` when a line cannot be read. The start of
// the text as read goes to `seen` when it is not null. Returns the exit
// status; a failure that ends the run at once throws common::RunError with
// the records converted so far whole in the name file.
int ConvertList(common::Reader& text, common::Writer& name_file, NameFileOnSignal& cut_on_signal,
                uint8_t genus, const ListingTargets& listing, common::Writer& screen, ListStart* seen) {
  try {
    std::optional<std::string_view> first = FirstSpan(text);
    if (first && seen != nullptr) *seen = ListStartOf(text.name(), *first, text.Size());
    if (!first || ConvertNames(text, name_file, genus, listing) == ConversionEnd::kReadFailed) {
      CloseNameFile(name_file, cut_on_signal);
      return FileError(screen);
    }
    text.Close();
    CloseNameFile(name_file, cut_on_signal);
  } catch (const common::RunError&) {
    // The records converted so far stay, whole, in the name file.
    try {
      name_file.Flush();
    } catch (const common::RunError&) {
      // The name file itself failed; what reached it is cut back below.
    }
    name_file.CutBackToWholeUnits(kRecordSize);
    throw;
  }
  screen.Flush();
  return 0;
}

// The run from the banner on, with the printer opened at the start.
int RunWithPrinter(const std::vector<std::string>& words, Keyboard& keyboard,
                   common::FileSystem& fs, common::Writer& screen, Printer& printer, ListStart* seen) {
  std::optional<RunAnswers> answers = AskForTheRun(words, keyboard, screen);
  if (!answers) return 0;
  const std::string& text_name = answers->text_name;
  const std::string& name_file_name = answers->name_file_name;

  std::optional<common::Reader> text = fs.OpenRead(text_name);
  if (!text) return FileError(screen);
  // Creating a name file that is the text itself would empty the list
  // before a line of it is read.
  if (fs.SameFile(text_name, name_file_name)) return FileError(screen);
  // Nor may the listing go into either file.
  RefusePrinterOnFile(printer, fs, text_name);
  RefusePrinterOnFile(printer, fs, name_file_name);
  std::optional<common::Writer> name_file = fs.Create(name_file_name);
  if (!name_file) return FileError(screen);
  // Records reach the file whole, whenever the run ends.
  name_file->SetRecordSize(kRecordSize);
  NameFileOnSignal cut_on_signal(*name_file);

  ListingTargets listing;
  if (answers->list_on_screen) listing.screen = &screen;
  if (answers->list_on_printer) listing.printer = &printer;
  uint8_t genus = answers->gender == 'M' ? kGenusMasculine : kGenusFeminine;
  return ConvertList(*text, *name_file, cut_on_signal, genus, listing, screen, seen);
}

}  // namespace

int RunRuflist(const std::vector<std::string>& words, Keyboard& keyboard, common::FileSystem& fs,
               common::Writer& screen, const std::string& printer_path, ListStart* seen) {
  Printer printer = OpenPrinter(fs, printer_path);
  int status = RunWithPrinter(words, keyboard, fs, screen, printer, seen);
  // Every end the program describes closes the printer and the keyboard,
  // so that a failing close is not passed over.
  ClosePrinter(printer);
  keyboard.Close();
  return status;
}

}  // namespace names
