// SPDX-License-Identifier: MIT
// One table of ruflist runs, each run two ways: in this process, through
// RunRuflist on files in memory with the answers in memory, wired as main
// wires it; and as the built program in a fresh folder, with the answers
// through a pipe. Both ways must give the same screen, the same end and the
// same files.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/cmdline.h"
#include "common/run_error.h"
#include "common/testing/memory_filesystem.h"
#include "common/testing/memory_io.h"
#include "common/writer.h"
#include "names/driver.h"
#include "names/hints.h"
#include "names/keyboard.h"
#include "tests/support/e2e.h"

namespace {

using Files = std::map<std::string, std::string>;

/// The printer of every run, a file in the run's folder.
const std::string kPrinter = "drucker";

const std::string kBanner = "RUFLIST\r\n-------\r\n\r\n\r\n";
const std::string kPrompt = "(M) M\x84nnliche  (W) Weibliche  : ";
const std::string kRejected = "Unzul\x84ssige(r) Parameter!\r\n\a";
const std::string kFileError = "\r\nDateifehler!\r\n\a";

// The lines in front of the conversion, with the two file names.
std::string Announced(const std::string& text, const std::string& name_file) {
  return "Die Datei darf nur einen Namen pro Zeile enthalten!\r\n"
         "Eine \"2\" im Namen bedeutet, da\xE1 die 2. Silbe betont ist!\r\n\r\n" +
         text + " -> " + name_file + "\r\n";
}

// The screen up to the conversion, for a gender and file name from the
// command line.
std::string Screen(char gender, const std::string& text, const std::string& name_file) {
  return kBanner + kPrompt + gender + "\r\n\r\n\r\n" + Announced(text, name_file);
}

std::string Listed(const std::string& name, int genus, int betonung) {
  return "\"" + name + "\"" + std::string(20 - name.size(), ' ') + "- genus " +
         std::to_string(genus) + " - betonung " + std::to_string(betonung) + "\r\n";
}

// The 18 bytes of a record: the name field as the record buffer holds it
// (`field`, padded with zero bytes), its length, Genus and Betonung.
std::string Record(size_t length, const std::string& field, char genus, char betonung) {
  std::string record(1, static_cast<char>(length));
  record += field;
  record.resize(16, '\0');
  return record + genus + betonung;
}

struct RunCase {
  const char* name;
  std::vector<std::string> args;
  std::string answers;
  /// The files before the run.
  Files before;
  /// Names that are folders: no file can be opened or created under them.
  std::vector<std::string> folders;
  /// Second names of files, each with its target.
  std::vector<std::pair<std::string, std::string>> links;
  /// The screen, byte for byte.
  std::string screen;
  /// What failed, for a run that ends through the run-time error stop
  /// ("Schreiben von drucker"); empty for a run that ends by itself.
  std::string stop;
  /// The plain files after the run (a second name shows the file's content).
  Files after;
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

std::vector<RunCase> Cases() {
  const std::string list = "Anna\r\nBert2\r\n";
  const std::string marlene = Record(7, "MARLENE", 1, 1);
  std::vector<RunCase> cases = {
      {"AskedGenderAndFileNameWithScreenListing",
       {"/T"},
       // Junk keys before the m: a letter, Enter, a digit, an umlaut.
       "x\r\n5\x84m" "namen\r\n",
       {{"NAMEN.TXT", "Marlene\r\n# Kommentar\r\n\r\n  J\x81rgen\r\nAn2na\r\n"}, {kPrinter, ""}},
       {},
       {},
       kBanner + kPrompt + "M\r\n\r\nDateiname : namen\r\n\r\n" + Announced("NAMEN.TXT", "NAMEN.NAM") +
           Listed("MARLENE", 1, 1) + Listed("J\x9ARGEN", 1, 1) + Listed("ANNA", 1, 2),
       "",
       // The shorter names keep what MARLENE left behind them.
       {{"NAMEN.TXT", "Marlene\r\n# Kommentar\r\n\r\n  J\x81rgen\r\nAn2na\r\n"},
        {kPrinter, ""},
        {"NAMEN.NAM", marlene + Record(6, "J\x9ARGENE", 1, 1) + Record(4, "ANNAENE", 1, 2)}}},
      {"MWinsOverWAndNoKeyIsRead",
       {"/m", "/W", "namen.lst"},
       "",
       {{"NAMEN.LST", "Anna\r\n"}, {kPrinter, ""}},
       {},
       {},
       Screen('M', "NAMEN.LST", "NAMEN.NAM"),
       "",
       {{"NAMEN.LST", "Anna\r\n"}, {kPrinter, ""}, {"NAMEN.NAM", Record(4, "ANNA", 1, 1)}}},
      {"AnEmptyTextGivesOneEmptyRecord",
       {"a.b", "/w"},
       "m",
       {{"A.B", ""}, {kPrinter, ""}},
       {},
       {},
       Screen('W', "A.B", "A.NAM"),
       "",
       {{"A.B", ""}, {kPrinter, ""}, {"A.NAM", Record(0, "", 2, 1)}}},
      {"PrinterListingAppendedWithoutScreenListing",
       {"namen", "/D", "/w"},
       "",
       {{"NAMEN.TXT", list}, {kPrinter, "schon da\r\n"}},
       {},
       {},
       Screen('W', "NAMEN.TXT", "NAMEN.NAM"),
       "",
       {{"NAMEN.TXT", list},
        {kPrinter, "schon da\r\n" + Listed("ANNA", 2, 1) + Listed("BERT", 2, 2)},
        {"NAMEN.NAM", Record(4, "ANNA", 2, 1) + Record(4, "BERT", 2, 2)}}},
      {"ListingOnScreenAndPrinter",
       {"/W", "/M", "/T", "/D", "namen"},
       "",
       {{"NAMEN.TXT", list}, {kPrinter, ""}},
       {},
       {},
       Screen('M', "NAMEN.TXT", "NAMEN.NAM") + Listed("ANNA", 1, 1) + Listed("BERT", 1, 2),
       "",
       {{"NAMEN.TXT", list},
        {kPrinter, Listed("ANNA", 1, 1) + Listed("BERT", 1, 2)},
        {"NAMEN.NAM", Record(4, "ANNA", 1, 1) + Record(4, "BERT", 1, 2)}}},
      // Nothing is said about a printer that is missing while /D is not
      // given, and it is never created.
      {"AMissingPrinterWithoutD",
       {"/T", "/M", "namen"},
       "",
       {{"NAMEN.TXT", list}},
       {},
       {},
       Screen('M', "NAMEN.TXT", "NAMEN.NAM") + Listed("ANNA", 1, 1) + Listed("BERT", 1, 2),
       "",
       {{"NAMEN.TXT", list}, {"NAMEN.NAM", Record(4, "ANNA", 1, 1) + Record(4, "BERT", 1, 2)}}},
      // The run stops; the name file of the run before stays as it was.
      {"AMissingPrinterStopsTheFirstPrinterListing",
       {"/T", "/D", "/M", "namen"},
       "",
       {{"NAMEN.TXT", list}, {"NAMEN.NAM", "alt"}},
       {},
       {},
       Screen('M', "NAMEN.TXT", "NAMEN.NAM") + Listed("ANNA", 1, 1),
       "Schreiben von " + kPrinter,
       {{"NAMEN.TXT", list}, {"NAMEN.NAM", "alt"}}},
      {"AMissingTextFileLeavesTheNameFileAsItWas",
       {"/M", "namen"},
       "",
       {{"NAMEN.NAM", "alt"}, {kPrinter, ""}},
       {},
       {},
       Screen('M', "NAMEN.TXT", "NAMEN.NAM") + kFileError,
       "",
       {{"NAMEN.NAM", "alt"}, {kPrinter, ""}}},
      {"AnEmptyAnswerGivesDotTXT",
       {"/M"},
       "\r\n",
       {{kPrinter, ""}},
       {},
       {},
       kBanner + kPrompt + "M\r\n\r\nDateiname : \r\n\r\n" + Announced(".TXT", ".NAM") + kFileError,
       "",
       {{kPrinter, ""}}},
      {"ANameFileThatCannotBeCreated",
       {"/M", "liste"},
       "",
       {{"LISTE.TXT", list}, {kPrinter, ""}},
       {"LISTE.NAM"},
       {},
       Screen('M', "LISTE.TXT", "LISTE.NAM") + kFileError,
       "",
       {{"LISTE.TXT", list}, {kPrinter, ""}}},
      // Creating a name file that is the text itself would empty the list
      // before a line of it is read.
      {"TheTextIsNotItsOwnNameFile",
       {"/M", "namen.nam"},
       "",
       {{"NAMEN.NAM", list}, {kPrinter, ""}},
       {},
       {},
       Screen('M', "NAMEN.NAM", "NAMEN.NAM") + kFileError,
       "",
       {{"NAMEN.NAM", list}, {kPrinter, ""}}},
      {"ANameFileThatIsASecondNameOfTheText",
       {"/M", "liste"},
       "",
       {{"LISTE.TXT", list}, {kPrinter, ""}},
       {},
       {{"LISTE.NAM", "LISTE.TXT"}},
       Screen('M', "LISTE.TXT", "LISTE.NAM") + kFileError,
       "",
       {{"LISTE.TXT", list}, {"LISTE.NAM", list}, {kPrinter, ""}}},
      {"TheEndOfTheAnswersAtTheGender",
       {"namen"},
       "xyz",
       {{"NAMEN.TXT", list}, {kPrinter, ""}},
       {},
       {},
       kBanner + kPrompt,
       "Lesen von Standardeingabe (Eingabe zu Ende)",
       {{"NAMEN.TXT", list}, {kPrinter, ""}}},
      {"TheEndOfTheAnswersAtTheFileName",
       {"/W"},
       "namen",
       {{"NAMEN.TXT", list}, {kPrinter, ""}},
       {},
       {},
       // The answer is shown as it is read; its end never came.
       kBanner + kPrompt + "W\r\n\r\nDateiname : namen",
       "Lesen von Standardeingabe (Eingabe zu Ende)",
       {{"NAMEN.TXT", list}, {kPrinter, ""}}},
  };
  // A rejected command line asks nothing and touches no file.
  const std::pair<const char*, std::vector<std::string>> rejected[] = {
      {"RejectedLetter", {"/X", "namen"}},  {"RejectedBareSlash", {"/", "/T"}},
      {"RejectedTwoNames", {"namen", "zwei"}}, {"RejectedLetterAfterAGoodOne", {"/T", "/Q"}},
      {"RejectedUmlaut", {"/\x84"}},         {"RejectedDigit", {"/1"}},
  };
  const Files untouched = {{"NAMEN.TXT", "Anna\r\n"}, {"NAMEN.NAM", "alt"}, {kPrinter, ""}};
  for (const auto& [name, args] : rejected)
    cases.push_back({name, args, "m", untouched, {}, {}, kBanner + kRejected, "", untouched});
  return cases;
}

/// What a run gave, either way.
struct Outcome {
  /// The exit status, or 128 + the signal number.
  int status = -1;
  std::string screen;
  std::string err;
  /// The plain files after the run.
  Files files;
};

// The run in this process: the files in memory, the answers from memory,
// and standard error as main writes it: the hints after a run, or the
// report of the run-time error stop.
Outcome InProcess(const RunCase& c) {
  common::MemoryFileSystem fs;
  for (const auto& [name, content] : c.before) fs.Set(name, content);
  for (const std::string& name : c.folders) fs.Block(name);
  for (const auto& [name, target] : c.links) fs.Link(name, target);
  std::vector<const char*> argv{"ruflist"};
  for (const std::string& a : c.args) argv.push_back(a.c_str());
  auto shown = std::make_shared<std::string>();
  common::Writer screen = common::MemoryWriter(shown, "Standardausgabe");
  auto answers = std::make_shared<const std::string>(c.answers);
  names::StreamKeyboard keyboard(common::MemoryReader(answers, "Standardeingabe"));
  Outcome outcome;
  try {
    names::ListStart seen;
    outcome.status = names::RunRuflist(common::SplitWords(static_cast<int>(argv.size()), argv.data()),
                                       keyboard, fs, screen, kPrinter, &seen);
    for (const std::string& line : names::NameListHints(seen)) outcome.err += line + "\n";
  } catch (const common::RunError& e) {
    outcome.status = common::kRunErrorExitStatus;
    outcome.err = common::FormatRunError("ruflist", e) + "\n";
  }
  screen.Flush();
  outcome.screen = *shown;
  outcome.files = fs.Files();
  return outcome;
}

// The built program in a fresh folder.
Outcome Built(const RunCase& c) {
  e2e::TempDir dir;
  for (const auto& [name, content] : c.before) e2e::WriteFile(dir / name, content);
  for (const std::string& name : c.folders) EXPECT_EQ(::mkdir((dir / name).c_str(), 0755), 0) << name;
  for (const auto& [name, target] : c.links)
    EXPECT_EQ(::symlink(target.c_str(), (dir / name).c_str()), 0) << name;
  e2e::RunOptions options;
  options.cwd = dir.path();
  options.input = c.answers;
  options.env["RUFLIST_PRINTER"] = kPrinter;
  // A run that hangs fails within seconds.
  options.timeout_seconds = 10;
  e2e::RunResult r = e2e::Run(RUFLIST_PATH, c.args, options);
  Outcome outcome{r.status, r.out, r.err, {}};
  for (const std::string& name : e2e::ListDir(dir.path())) {
    struct stat st;
    if (::stat((dir / name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
      outcome.files[name] = e2e::ReadFile(dir / name);
  }
  return outcome;
}

enum class Way { kInProcess, kBuilt };

void PrintTo(Way way, std::ostream* out) { *out << (way == Way::kInProcess ? "in-process" : "built"); }

class RuflistRuns : public testing::TestWithParam<std::tuple<Way, RunCase>> {};

TEST_P(RuflistRuns, ScreenEndAndFiles) {
  const auto& [way, c] = GetParam();
  Outcome outcome = way == Way::kInProcess ? InProcess(c) : Built(c);
  EXPECT_EQ(outcome.screen, c.screen);
  if (c.stop.empty()) {
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
  } else {
    EXPECT_EQ(outcome.status, common::kRunErrorExitStatus);
    // One line, naming what failed; the system's reason may differ.
    EXPECT_TRUE(outcome.err.starts_with("ruflist: " + c.stop + " fehlgeschlagen")) << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
  }
  EXPECT_EQ(outcome.files, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    BothWays, RuflistRuns,
    testing::Combine(testing::Values(Way::kInProcess, Way::kBuilt), testing::ValuesIn(Cases())),
    [](const testing::TestParamInfo<std::tuple<Way, RunCase>>& info) {
      return std::string(std::get<0>(info.param) == Way::kInProcess ? "InProcess_" : "Built_") +
             std::get<1>(info.param).name;
    });

}  // namespace
