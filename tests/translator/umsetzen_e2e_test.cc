// SPDX-License-Identifier: MIT
// umsetzen as a user runs it: in a folder of its own, on real files, with
// standard output a pipe (so code page 437 goes out unchanged).
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/e2e.h"

namespace {

// Runs the built umsetzen program on small grammars and compares exit status, console text and the
// files left behind with exact expectations. A typical case makes a fresh temporary folder, writes
// the .BGR source, starts the program there with the base name as argument, and then reads the
// .GRA file back. The expected texts are put together from the shared banner, start rule and
// greeting grammar, so a change of output format usually has to be made in these constants first.
// Later cases leave exact grammars aside and test links, special files, terminals, a full disk and
// byte noise.
const std::string kBanner = "Umsetzen         : ";
const std::string kUsage = "Parameter: Name der Datei (ohne Extension)";

// The last item gets its CR LF too, and an empty item gives an empty line: {"#", ""} becomes
// "#\r\n\r\n". Text that the program joins on one console line must therefore be one item.
std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

// The 10 is the number of the first source rule, and the empty last item is the blank line before
// it. This has to stay above kGreetingGrammar, because the constants of a file are initialized in
// the order of their definition.
const std::string kStartRule = Lines({"   1 SATZ 10 : 0 0 0 |", "#", ""});

// The folder becomes the working directory, so args hold a name relative to it. Checks on the
// files have to come while dir is still in scope.
e2e::RunResult Umsetzen(const e2e::TempDir& dir, const std::vector<std::string>& args,
                        const std::string& stdout_path = "") {
  e2e::RunOptions options;
  options.cwd = dir.path();
  options.stdout_path = stdout_path;
  return e2e::Run(UMSETZEN_PATH, args, options);
}

// The greeting grammar, as a user writes it.
const std::string kGreetingSource =
    "{ Beispiel: zwei Regeln }\r\n"
    "Gruss\r\n"
    "   Anrede (numerus-singular) VERB : 1 |\r\n"
    "   _%%hallo 2 2 0 0 0\r\n"
    "#\r\n"
    "Anrede\r\n"
    "   _Herr 1 1 0 0 0\r\n"
    "   _Frau 1 1 0 0 0\r\n"
    "#\r\n";

// GRUSS is rule 10 and ANREDE rule 11, while VERB is the fixed number 7. The closing bracket is
// dropped, ": 1" is filled up to ": 0 0 1", and only the word marked with %% gets a label. A
// further alternative is indented to where the first one began: 12 columns for FRAU, which are 4
// for the number, 6 for ANREDE and 2 blanks.
const std::string kGreetingGrammar =
    kStartRule + Lines({"  10 GRUSS   11 ( NUMERUS-SINGULAR    7 : 0 0 1", "|",
                        "           %%0001HALLO 2 2 0 0 0", "#", "  11 ANREDE HERR 1 1 0 0 0",
                        "            FRAU 1 1 0 0 0", "#"});

// The console and grammar fields hold the complete output, since both are compared for equality.
struct ExampleCase {
  const char* name;
  std::string source;
  std::string console;
  std::string grammar;
};

TEST(Umsetzen, TranslatesTheExamples) {
  // The cases after the first pin down the edges. SUBJEKT is referred to before its rule stands in
  // the source and still gets 11. An undefined name is written as rule 1. In "(genus-x,kasux)" the
  // unknown value X is not skipped, so the check finds no comma next and stops: KASUX gets no
  // message of its own. A rule cut off by the end of the file is counted and closed with "#".
  const ExampleCase cases[] = {
      {"greeting", kGreetingSource,
       Lines({kBanner + "BEISPIEL.BGR  -->  BEISPIEL.GRA  (2) Regeln"}), kGreetingGrammar},
      {"statement",
       "{ Aussage aus Subjekt und Verb }\r\n"
       "Aussage  Subjekt VERB : 0 |\r\n"
       "#\r\n"
       "Subjekt  Artikel (Kasus-Nominativ) Substantiv_Person : 0 |\r\n"
       "         Substantiv_Eigenname : 0 |\r\n"
       "#\r\n"
       "Artikel  _%%der 1 1 0 0 0\r\n"
       "         _die 1 1 0 0 0\r\n"
       "#\r\n",
       Lines({kBanner + "BEISPIEL.BGR  -->  BEISPIEL.GRA  (3) Regeln"}),
       kStartRule + Lines({"  10 AUSSAGE   11    7 : 0 0 0", "|", "#",
                           "  11 SUBJEKT   12 ( KASUS-NOMINATIV    3 : 0 0 0", "|",
                           "                6 : 0 0 0", "|", "#",
                           "  12 ARTIKEL %%0001DER 1 1 0 0 0", "             DIE 1 1 0 0 0",
                           "#"})},
      {"empty source", "", Lines({kBanner + "BEISPIEL.BGR  -->  BEISPIEL.GRA  (0) Regeln"}),
       kStartRule},
      {"closing comment, no line end", "A VERB : 0 | #\r\n{ Ende der Grammatik }",
       Lines({kBanner + "BEISPIEL.BGR  -->  BEISPIEL.GRA  (1) Regeln"}),
       kStartRule + Lines({"  10 A    7 : 0 0 0", "|", "#"})},
      {"overlong token and undefined reference",
       "A " + std::string(120, 'b') + " : 0 | #",
       Lines({kBanner + "BEISPIEL.BGR  -->  BEISPIEL.GRA", "Fehler : ", std::string(120, 'B'),
              "ist zu lang\x07", "", "  (1) Regeln",
              "Regel " + std::string(120, 'B') + " nicht definiert."}),
       kStartRule + Lines({"  10 A    1 : 0 0 0", "|", "#"})},
      {"condition messages continue the banner", "A (genus-x,kasux) VERB : 0 | #",
       kBanner + "BEISPIEL.BGR  -->  BEISPIEL.GRA\x07" +
           Lines({"Fehler Moeglichkeit unbekannt.", "X,KASUX", "", "  (1) Regeln"}),
       kStartRule + Lines({"  10 A ( GENUS-X,KASUX    7 : 0 0 0", "|", "#"})},
      {"a rule cut off by the end of the file", "A VERB : 0 | # B _wort 1 1",
       Lines({kBanner + "BEISPIEL.BGR  -->  BEISPIEL.GRA  (2) Regeln",
              "Fehler : Dateiende mitten in Regel B"}),
       kStartRule + Lines({"  10 A    7 : 0 0 0", "|", "#", "  11 B WORT 1 1", "#"})},
  };
  for (const ExampleCase& c : cases) {
    e2e::TempDir dir;
    e2e::WriteFile(dir / "BEISPIEL.BGR", c.source);
    // The argument is in small letters and has no extension; the program forms both upper case
    // file names from it.
    e2e::RunResult r = Umsetzen(dir, {"beispiel"});
    // Status 0 holds for the cases with messages as well: a faulty grammar is reported but does
    // not fail the run.
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(r.out, c.console) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_EQ(e2e::ReadFile(dir / "BEISPIEL.GRA"), c.grammar) << c.name;
  }
}

TEST(Umsetzen, UsageLineForAnyOtherWordCount) {
  const std::vector<std::vector<std::string>> arg_lists = {{},    {"a", "b"},         {""},
                                                           {"a b"}, {" "},              {"--help", "a"},
                                                           {"--version", "--help"}, {"--help --version"}};
  for (const auto& args : arg_lists) {
    e2e::TempDir dir;
    e2e::WriteFile(dir / "A.BGR", kGreetingSource);
    e2e::RunResult r = Umsetzen(dir, args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, Lines({kBanner + kUsage}));
    EXPECT_EQ(e2e::ListDir(dir.path()), std::vector<std::string>{"A.BGR"});
  }
}

// "--help" and "--version" alone are answered; any other spelling is a
// base name as before.
TEST(Umsetzen, HelpAndVersionOnlyAsTheOneArgument) {
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"--help"}, "Aufruf: umsetzen NAME\n"},
      {{"--version"}, "umsetzen (grammatikwerkzeuge) " GW_VERSION "\n"},
      {{"--HELP"}, Lines({kBanner + "--HELP.BGR  -->  --HELP.GRADiskfehler", "  (0) Regeln", "Diskettenfehler"})},
      {{" --help"}, Lines({kBanner + "--HELP.BGR  -->  --HELP.GRADiskfehler", "  (0) Regeln", "Diskettenfehler"})},
      {{"-version"}, Lines({kBanner + "-VERSION.BGR  -->  -VERSION.GRADiskfehler", "  (0) Regeln", "Diskettenfehler"})},
  };
  for (const auto& c : cases) {
    e2e::TempDir dir;
    const e2e::RunResult r = Umsetzen(dir, c.args);
    EXPECT_EQ(r.status, 0);
    // The help is shown from its first line; everything else byte for byte.
    EXPECT_EQ(c.out.starts_with("Aufruf") ? r.out.substr(0, c.out.size()) : r.out, c.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(e2e::ListDir(dir.path()), std::vector<std::string>{});
  }
}

TEST(Umsetzen, FileNamesWithoutRegardToCase) {
  {
    // beispiel.bgr is found; the new grammar gets the name as formed.
    e2e::TempDir dir;
    e2e::WriteFile(dir / "beispiel.bgr", kGreetingSource);
    e2e::RunResult r = Umsetzen(dir, {"Beispiel"});
    EXPECT_EQ(r.out, Lines({kBanner + "BEISPIEL.BGR  -->  BEISPIEL.GRA  (2) Regeln"}));
    // The expected names stand in byte order, capitals before small letters.
    EXPECT_EQ(e2e::ListDir(dir.path()), (std::vector<std::string>{"BEISPIEL.GRA", "beispiel.bgr"}));
    EXPECT_EQ(e2e::ReadFile(dir / "BEISPIEL.GRA"), kGreetingGrammar);
  }
  {
    // An existing beispiel.gra is replaced, not joined by a second file.
    e2e::TempDir dir;
    e2e::WriteFile(dir / "beispiel.bgr", kGreetingSource);
    // The old content is far longer than the new grammar, so a file overwritten without being cut
    // to length would show leftover x's at its end.
    e2e::WriteFile(dir / "beispiel.gra", std::string(100000, 'x'));
    EXPECT_EQ(Umsetzen(dir, {"beispiel"}).status, 0);
    EXPECT_EQ(e2e::ListDir(dir.path()), (std::vector<std::string>{"beispiel.bgr", "beispiel.gra"}));
    EXPECT_EQ(e2e::ReadFile(dir / "beispiel.gra"), kGreetingGrammar);
  }
  {
    // Umlauts stay as written; the folder in front carries over.
    e2e::TempDir dir;
    ASSERT_EQ(mkdir((dir / "gram").c_str(), 0755), 0);
    e2e::WriteFile(dir / "gram/B\x84R.BGR", "");
    // The backslash has to lead into the folder, and GRAM has to find gram. Byte 84 hex is a small
    // a umlaut in code page 437; it must not turn into its capital, 8E hex, as it does for names
    // inside a grammar.
    e2e::RunResult r = Umsetzen(dir, {"gram\\b\x84r"});
    EXPECT_EQ(r.out, Lines({kBanner + "GRAM\\B\x84R.BGR  -->  GRAM\\B\x84R.GRA  (0) Regeln"}));
    EXPECT_EQ(e2e::ReadFile(dir / "gram/B\x84R.GRA"), kStartRule);
  }
}

TEST(Umsetzen, FilesThatCannotBeOpenedOrCreated) {
  {
    e2e::TempDir dir;
    // With no source, "Diskfehler" follows the banner directly on the same line, the count is 0,
    // and no grammar file may appear.
    e2e::RunResult r = Umsetzen(dir, {"fehlt"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, Lines({kBanner + "FEHLT.BGR  -->  FEHLT.GRADiskfehler", "  (0) Regeln",
                            "Diskettenfehler"}));
    EXPECT_TRUE(e2e::ListDir(dir.path()).empty());
  }
  {
    e2e::TempDir dir;
    // A folder under the name of the source has to give the same output as a missing file.
    ASSERT_EQ(mkdir((dir / "ORDNER.BGR").c_str(), 0755), 0);
    e2e::RunResult r = Umsetzen(dir, {"ordner"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, Lines({kBanner + "ORDNER.BGR  -->  ORDNER.GRADiskfehler", "  (0) Regeln",
                            "Diskettenfehler"}));
    EXPECT_EQ(e2e::ListDir(dir.path()), std::vector<std::string>{"ORDNER.BGR"});
  }
  {
    e2e::TempDir dir;
    e2e::WriteFile(dir / "ZIEL.BGR", kGreetingSource);
    // Here only the output is blocked. The source is still read, so the count is 2 and
    // "Diskfehler" is absent; only the closing "Diskettenfehler" tells of the failure.
    ASSERT_EQ(mkdir((dir / "ZIEL.GRA").c_str(), 0755), 0);
    e2e::RunResult r = Umsetzen(dir, {"ziel"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, Lines({kBanner + "ZIEL.BGR  -->  ZIEL.GRA  (2) Regeln", "Diskettenfehler"}));
    EXPECT_TRUE(e2e::ListDir(dir / "ZIEL.GRA").empty());
  }
}

// A grammar file that is the source under another name (a link) is one
// that cannot be created: the source is read, never emptied.
TEST(Umsetzen, AnOutputThatIsTheSourceIsRefused) {
  // The link function returns 0 on success and expects L.BGR to exist already.
  struct Case {
    const char* name;
    std::function<int(const e2e::TempDir&)> link;
  };
  // A relative symbolic link is resolved from the folder that holds the link, so the bare names
  // work wherever the temporary folder lies. In the last two cases a comparison of path texts
  // would not show that both names reach one file.
  const Case cases[] = {
      {"symbolic link", [](const e2e::TempDir& d) { return symlink("L.BGR", (d / "L.GRA").c_str()); }},
      {"hard link",
       [](const e2e::TempDir& d) { return link((d / "L.BGR").c_str(), (d / "L.GRA").c_str()); }},
      {"link through a folder",
       [](const e2e::TempDir& d) {
         // The bitwise or gives a nonzero result if either call returns -1, so the assertion on
         // the result covers both.
         return mkdir((d / "sub").c_str(), 0755) | symlink("sub/../L.BGR", (d / "L.GRA").c_str());
       }},
      {"both links to one file",
       [](const e2e::TempDir& d) {
         return rename((d / "L.BGR").c_str(), (d / "echt").c_str()) |
                symlink("echt", (d / "L.BGR").c_str()) | symlink("echt", (d / "L.GRA").c_str());
       }},
  };
  for (const Case& c : cases) {
    e2e::TempDir dir;
    e2e::WriteFile(dir / "L.BGR", kGreetingSource);
    ASSERT_EQ(c.link(dir), 0) << c.name;
    e2e::RunResult r = Umsetzen(dir, {"l"});
    EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, Lines({kBanner + "L.BGR  -->  L.GRA  (2) Regeln", "Diskettenfehler"})) << c.name;
    // Opening L.GRA for writing with truncation would empty this very file, so the source is
    // compared in full.
    EXPECT_EQ(e2e::ReadFile(dir / "L.BGR"), kGreetingSource) << c.name;
  }
}

// A source that is no plain file (a FIFO that nobody writes, a device, a
// folder) cannot be opened, and the run finds that out at once.
TEST(Umsetzen, ASourceThatIsNoPlainFileCannotBeOpened) {
  struct Case {
    const char* name;
    std::function<int(const std::string&)> make;
  };
  // Each entry defeats a plain open and read in its own way: opening a FIFO for reading waits for
  // a writer, and /dev/zero never comes to an end.
  const Case cases[] = {
      {"FIFO", [](const std::string& path) { return mkfifo(path.c_str(), 0644); }},
      {"device", [](const std::string& path) { return symlink("/dev/zero", path.c_str()); }},
      {"terminal", [](const std::string& path) { return symlink("/dev/tty", path.c_str()); }},
      {"folder", [](const std::string& path) { return mkdir(path.c_str(), 0755); }},
  };
  for (const Case& c : cases) {
    e2e::TempDir dir;
    ASSERT_EQ(c.make(dir / "F.BGR"), 0) << c.name;
    // The options are built here because Umsetzen() sets no time limit.
    e2e::RunOptions options;
    options.cwd = dir.path();
    // A run that waited in open would be killed after this.
    options.timeout_seconds = 2;
    e2e::RunResult r = e2e::Run(UMSETZEN_PATH, {"f"}, options);
    EXPECT_EQ(r.status, 0) << c.name << "; 137 is a run killed for waiting";
    EXPECT_EQ(r.out, Lines({kBanner + "F.BGR  -->  F.GRADiskfehler", "  (0) Regeln", "Diskettenfehler"}))
        << c.name;
    // A failed source must not leave even an empty grammar file.
    EXPECT_FALSE(e2e::Exists(dir / "F.GRA")) << c.name;
  }
}

// On a terminal: code page 437 shown as UTF-8 where the locale says so,
// also when that locale is not installed; the base name shown as it was
// typed, in the terminal's own bytes.
TEST(Umsetzen, OnATerminalTheLocaleNameDecides) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    std::string banner;
    std::string message;
  };
  // The same in every case: the two bytes of the umlaut pass through as typed, and only the
  // letters b and r around them become capitals.
  const std::string utf8_banner = kBanner + "B\xC3\xA4R.BGR  -->  B\xC3\xA4R.GRA  (1) Regeln";
  // The cases also fix the precedence: LC_ALL before LC_CTYPE before LANG. The spelling "utf8"
  // counts, with or without a modifier such as @euro, while "de_DE" without a character set does
  // not. In the message, byte 8E hex is the capital umlaut of code page 437; it becomes C3 84
  // where UTF-8 is named.
  const Case cases[] = {
      {"installed", {{"LC_ALL", "C.UTF-8"}}, utf8_banner, "Regel Z\xC3\x84HLEN nicht definiert."},
      {"missing", {{"LANG", "de_DE.UTF-8"}}, utf8_banner, "Regel Z\xC3\x84HLEN nicht definiert."},
      {"missing utf8", {{"LC_CTYPE", "xx_YY.utf8@euro"}, {"LANG", "C"}}, utf8_banner,
       "Regel Z\xC3\x84HLEN nicht definiert."},
      {"not UTF-8", {{"LANG", "de_DE.ISO-8859-1"}}, utf8_banner, "Regel Z\x8EHLEN nicht definiert."},
      {"LC_ALL first", {{"LC_ALL", "de_DE"}, {"LANG", "de_DE.UTF-8"}}, utf8_banner,
       "Regel Z\x8EHLEN nicht definiert."},
  };
  for (const Case& c : cases) {
    e2e::TempDir dir;
    // The rule refers to an undefined name with an umlaut, which brings a byte of code page 437
    // into the console message.
    e2e::WriteFile(dir / "B\xC3\xA4R.BGR", "Regel z\x84hlen : 0 |\r\n#\r\n");
    e2e::RunOptions options;
    options.cwd = dir.path();
    // The variables inherited from whoever runs the tests would otherwise decide the outcome.
    options.unset_env = {"LC_ALL", "LC_CTYPE", "LANG"};
    options.env = c.env;
    options.timeout_seconds = 10;
    e2e::RunResult r = e2e::RunOnTerminal(UMSETZEN_PATH, {"b\xC3\xA4r"}, options);
    EXPECT_EQ(r.status, 0) << c.name;
    // The terminal adds a CR in front of each LF.
    EXPECT_EQ(r.out, c.banner + "\r\r\n" + c.message + "\r\r\n") << c.name;
  }
}

// One line on standard error that names the program, and status 2.
void ExpectRunTimeErrorStop(const e2e::RunResult& r) {
  EXPECT_EQ(r.status, 2);
  // For an empty text, size() - 1 below would wrap around. The assertion leaves only this helper;
  // the calling test goes on.
  ASSERT_FALSE(r.err.empty());
  EXPECT_EQ(r.err.rfind("umsetzen: ", 0), 0u) << r.err;
  // The first line feed must be the last character, which proves exactly one line: in "umsetzen:
  // x\n", of 12 characters, it is at index 11.
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

// A target that is no regular file, even through a link, is never written:
// a device or a FIFO would take the grammar elsewhere or hold the run up.
TEST(Umsetzen, ATargetThatIsNoRegularFileIsADiskError) {
  for (const char* kind : {"device", "fifo"}) {
    e2e::TempDir dir;
    e2e::WriteFile(dir / "VOLL.BGR", kGreetingSource);
    if (std::string(kind) == "device") {
      ASSERT_EQ(symlink("/dev/full", (dir / "VOLL.GRA").c_str()), 0);
    } else {
      ASSERT_EQ(mkfifo((dir / "VOLL.GRA").c_str(), 0644), 0);
    }
    e2e::RunResult r = Umsetzen(dir, {"voll"});
    EXPECT_EQ(r.status, 0) << kind;
    EXPECT_EQ(r.out, Lines({kBanner + "VOLL.BGR  -->  VOLL.GRA  (2) Regeln", "Diskettenfehler"})) << kind;
    EXPECT_EQ(e2e::ListDir(dir.path()), (std::vector<std::string>{"VOLL.BGR", "VOLL.GRA"})) << kind;
  }
}

// A write that fails half-way (here a file size limit, as a full disk)
// stops the run; the grammar of the run before stays, and no part of the
// new one is left.
TEST(Umsetzen, AFullDiskStopsTheRunAndKeepsTheOldGrammar) {
  std::string source = "SATZ\r\n";
  for (int k = 0; k < 20000; ++k) source += "   ANFANG VERB : 0 |\r\n";
  source += "#\r\nANFANG _ja 1 1 0 0 0 #\r\n";
  e2e::TempDir dir;
  e2e::WriteFile(dir / "VOLL.BGR", source);
  e2e::WriteFile(dir / "VOLL.GRA", "old");
  e2e::RunOptions options;
  options.cwd = dir.path();
  e2e::RunResult r = e2e::Run(
      "/bin/sh", {"-c", "ulimit -f 64 && trap '' XFSZ && exec \"$0\" \"$@\"", UMSETZEN_PATH, "voll"}, options);
  ExpectRunTimeErrorStop(r);
  EXPECT_EQ(e2e::ListDir(dir.path()), (std::vector<std::string>{"VOLL.BGR", "VOLL.GRA"}));
  EXPECT_EQ(e2e::ReadFile(dir / "VOLL.GRA"), "old");
}

// A small deterministic generator of byte noise.
struct Noise {
  uint64_t state;
  unsigned char Next() {
    // A linear congruential step; unsigned arithmetic wraps modulo 2^64 by definition, so a seed
    // gives the same bytes on every platform.
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    // The top byte is taken because the low bits are poor: with an odd factor and an odd addend
    // the lowest bit merely alternates.
    return static_cast<unsigned char>(state >> 56);
  }
};

// For such sources no exact output is stated. What must hold is status 0, the banner, the start
// rule at the front and a CR LF at the end of the grammar.
TEST(Umsetzen, AnyBytesEndTheRunCleanly) {
  std::vector<std::string> sources;
  std::string all_bytes;
  for (int c = 0; c < 256; ++c) all_bytes.push_back(static_cast<char>(c));
  sources.push_back(all_bytes);
  sources.push_back(all_bytes + all_bytes + "#");
  sources.push_back(std::string(300000, 'a'));                       // one huge token, no "#"
  sources.push_back("A " + std::string(300000, '('));                // one huge condition
  sources.push_back("A _" + std::string(300000, '%'));               // a terminal, no data
  sources.push_back(std::string(300000, '{'));                       // a comment never closed
  sources.push_back(std::string(300000, '#'));                       // one token of sharps
  std::string sharps;
  for (int i = 0; i < 50000; ++i) sharps += "# ";
  sources.push_back(sharps);                                          // many rules named "#"
  std::string tokens;
  for (int i = 0; i < 3000; ++i) tokens += "_%%x (-+,! : ";
  sources.push_back(tokens);                                          // items, no "#"
  // Fixed seeds let a failing source be produced again from its index.
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    Noise noise{seed};
    std::string bytes;
    for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<char>(noise.Next()));
    sources.push_back(bytes);
    // The same noise with more structure: frequent blanks and sharps.
    for (char& b : bytes) {
      // Where char is signed, bytes from 128 up are negative and would all pass the test for
      // blanks.
      unsigned char u = static_cast<unsigned char>(b);
      // 64 of the 256 byte values become blanks and 16 become sharps, about a quarter and a
      // sixteenth of the text, so tokens are short and rules end often.
      if (u < 64) b = ' ';
      else if (u < 80) b = '#';
    }
    sources.push_back(bytes);
  }
  for (size_t i = 0; i < sources.size(); ++i) {
    e2e::TempDir dir;
    e2e::WriteFile(dir / "X.BGR", sources[i]);
    e2e::RunResult r = Umsetzen(dir, {"x"});
    EXPECT_EQ(r.status, 0) << "source " << i << ": " << r.err.substr(0, 2000);
    EXPECT_EQ(r.out.rfind(kBanner + "X.BGR  -->  X.GRA", 0), 0u) << "source " << i;
    std::string grammar = e2e::ReadFile(dir / "X.GRA");
    EXPECT_EQ(grammar.rfind(kStartRule, 0), 0u) << "source " << i;
    EXPECT_EQ(grammar.substr(grammar.size() - 2), "\r\n") << "source " << i;
  }
}

TEST(Umsetzen, TheBundledExampleTranslatesWithoutAMessage) {
  e2e::TempDir dir;
  // The example is copied so that the grammar is written in the temporary folder and not beside
  // the original.
  e2e::WriteFile(dir / "BEISPIEL.BGR", e2e::ReadFile(EXAMPLE_SOURCE));
  e2e::RunResult r = Umsetzen(dir, {"beispiel"});
  EXPECT_EQ(r.status, 0);
  // Exactly the banner and the count line, joined: no message in between.
  EXPECT_EQ(r.out.rfind(kBanner + "BEISPIEL.BGR  -->  BEISPIEL.GRA  (", 0), 0u) << r.out;
  // The first CR LF has to be the last two characters, so the whole output is a single line.
  EXPECT_EQ(r.out.find("\r\n"), r.out.size() - 2) << r.out;
  std::string grammar = e2e::ReadFile(dir / "BEISPIEL.GRA");
  // Made for the syllable counter: no colon closing after a terminal.
  EXPECT_EQ(grammar.find("\r\n: 0 0 "), std::string::npos);
}

}  // namespace
