// SPDX-License-Identifier: MIT
// The built grammatik as a user runs it: help, version, usage errors, the
// exit status, and its standard error byte for byte on the sources in
// golden/.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/e2e.h"

namespace {

// In the C locale, whose character set is not UTF-8: the diagnostics are
// code page 437 as the source is.
e2e::RunResult Grammatik(const e2e::TempDir& dir, const std::vector<std::string>& args) {
  e2e::RunOptions options;
  options.cwd = dir.path();
  options.env = {{"LC_ALL", "C"}};
  return e2e::Run(GRAMMATIK_PATH, args, options);
}

// The macro is made a std::string first, since two C strings cannot be joined with +.
std::string Golden(const std::string& name) { return e2e::ReadFile(std::string(GRAMMATIK_GOLDEN) + "/" + name); }

TEST(Grammatik, HelpAndVersionGoToStandardOutput) {
  e2e::TempDir dir;
  // Only the first list spells out its type; the compiler takes the element type from it and
  // converts the other braced lists to it.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"-h"}, {"pruefen", "--help"}}) {
    const e2e::RunResult r = Grammatik(dir, args);
    EXPECT_EQ(r.status, 0) << args[0];
    EXPECT_TRUE(r.out.starts_with("Aufruf: grammatik")) << r.out;
    EXPECT_EQ(r.err, "");
  }
  const e2e::RunResult help = Grammatik(dir, {"pruefen", "--help"});
  // A sample of the categories that -Wno- accepts, so that a user can find their names in the
  // help.
  for (const char* category : {"zu-lang", "bedingung", "undefiniert", "rekursion", "zeichen"})
    EXPECT_NE(help.out.find(category), std::string::npos) << category;
  const e2e::RunResult version = Grammatik(dir, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("grammatik (grammatikwerkzeuge) ")) << version.out;
}

TEST(Grammatik, UsageErrorsAndAMissingSourceGiveStatusTwo) {
  e2e::TempDir dir;
  // A folder where the source is looked for: the argument ordner becomes ORDNER.BGR, which exists
  // but cannot be read as a file. Without it that case would report a missing source instead.
  ASSERT_EQ(::mkdir((dir / "ORDNER.BGR").c_str(), 0700), 0);
  // The expected texts show how NAME is treated: it is put in upper case and .BGR is added, so
  // fehlt becomes FEHLT.BGR and meine.bgr becomes MEINE.BGR.BGR. Where both an option and the
  // source are wrong, as in beispiel fehlt -n x, the option is reported, so options are checked
  // before the source is read.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "grammatik: kein Befehl angegeben\n"},
      {{"pruefn", "x"}, "grammatik: unbekannter Befehl pruefn; meinten Sie pruefen?\n"},
      {{"--frei"}, "grammatik: unbekannte Option --frei\n"},
      {{"pruefen"}, "grammatik pruefen: NAME fehlt (ohne .BGR)\n"},
      {{"pruefen", "a", "b"}, "grammatik pruefen: nur ein NAME, ohne .BGR\n"},
      {{"pruefen", "-Wno-rekursio", "a"}, "grammatik pruefen: unbekannte Kategorie rekursio; meinten Sie rekursion?\n"},
      {{"pruefen", "-Wfoo", "a"}, "grammatik pruefen: unbekannte Option -Wfoo\n"},
      {{"pruefen", "--format=xml", "a"}, "grammatik pruefen: unbekanntes Format xml (text, json oder sarif)\n"},
      {{"pruefen", "--color=bunt", "a"}, "grammatik pruefen: unbekannte Angabe --color=bunt (auto, always oder never)\n"},
      {{"pruefen", "-fmax-errors=viele", "a"}, "grammatik pruefen: -fmax-errors braucht eine Zahl, etwa -fmax-errors=20\n"},
      {{"pruefen", "fehlt"}, "grammatik pruefen: FEHLT.BGR kann nicht gelesen werden: es gibt sie nicht\n"},
      {{"pruefen", "meine.bgr"},
       "grammatik pruefen: MEINE.BGR.BGR kann nicht gelesen werden: es gibt sie nicht; NAME wird ohne .BGR "
       "angegeben: grammatik pruefen meine\n"},
      {{"pruefen", "ordner"},
       "grammatik pruefen: ORDNER.BGR kann nicht gelesen werden: keine gewoehnliche Datei (ein Ordner oder ein "
       "Geraet)\n"},
      {{"lsp", "--tcp"}, "grammatik lsp: unbekannte Option --tcp\n"},
      {{"lsp", "x"}, "grammatik lsp: unbekannte Angabe x\n"},
      // Options after NAME, as GNU programs take them; grammatik's own
      // options end at the command's name.
      {{"pruefen", "a", "--version"}, "grammatik pruefen: unbekannte Option --version\n"},
      {{"beispiel", "fehlt", "-n", "x"}, "grammatik beispiel: -n braucht eine Zahl von 0 bis 100000000, nicht x\n"},
      {{"graph", "fehlt", "--tiefe=x"}, "grammatik graph: --tiefe braucht eine Zahl ab 0, nicht x\n"},
      {{"wortklassen", "IN.GRA", "OUT.GRA", "--frei"}, "grammatik wortklassen: unbekannte Option --frei\n"},
      {{"lsp", "--stdio", "--tcp"}, "grammatik lsp: unbekannte Option --tcp\n"},
  };
  for (const auto& c : cases) {
    const e2e::RunResult r = Grammatik(dir, c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    // Only the beginning is compared, which leaves room for further text after the message.
    EXPECT_TRUE(r.err.starts_with(c.message)) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

TEST(Grammatik, ControlBytesOfNamesAreShownInOctal) {
  e2e::TempDir dir;
  // A source without faults, so that the graph case with -o gets as far as opening its output file
  // and fails there.
  e2e::WriteFile(dir / "F.BGR", "Satz\r\n   _wort 1 1 0 0 0\r\n#\r\n");
  // A name that would set the terminal's title, clear it or ring its bell.
  const struct {
    std::vector<std::string> args;
    const char* message;
    // Two is the status of a command that could not do its work. The first case overrides it with
    // 1, because its source is read and found to have an error.
    int status = 2;
  } cases[] = {
      {{"pruefen", "b\033]0;x\007"}, "B\\033]0;X\\007.BGR:2:4: Fehler: ", 1},
      {{"--frei\033[2J"}, "grammatik: unbekannte Option --frei\\033[2J\n"},
      {{"pr\033]0;x\007"}, "grammatik: unbekannter Befehl pr\\033]0;x\\007"},
      {{"pruefen", "f\033]0;x\007"}, "grammatik pruefen: F\\033]0;X\\007.BGR kann nicht gelesen werden: es gibt sie nicht\n"},
      {{"graph", "--tiefe=\033[1m", "f"}, "grammatik graph: --tiefe braucht eine Zahl ab 0, nicht \\033[1m\n"},
      {{"graph", "-o", "nicht/d\177\r.dot", "f"}, "grammatik graph: nicht/d\\177\\015.dot kann nicht geschrieben werden: "},
      {{"wortklassen", "in\033.gra", "out"}, "grammatik wortklassen: in\\033.gra kann nicht gelesen werden: "},
  };
  // A source of that name: its faults name it at the start of each line.
  e2e::WriteFile(dir / "B\033]0;X\007.BGR", "Satz\r\n   Fehlt : 0 |\r\n#\r\n");
  for (const auto& c : cases) {
    const e2e::RunResult r = Grammatik(dir, c.args);
    EXPECT_EQ(r.status, c.status) << c.message;
    EXPECT_TRUE(r.err.starts_with(c.message)) << r.err;
    // Other than the line feed, no byte below 32 and no 127 may come through. The cast matters
    // where char is signed: a byte from 128 up would be negative there and fail the comparison.
    for (const char byte : r.err)
      EXPECT_TRUE(byte == '\n' || (static_cast<unsigned char>(byte) >= 32 && byte != 127)) << r.err;
  }
}

TEST(Grammatik, TheBundledExampleHasNoError) {
  e2e::TempDir dir;
  // The DOS name lookup finds the lower-case file.
  e2e::WriteFile(dir / "beispiel.bgr", e2e::ReadFile(EXAMPLE_SOURCE));
  const e2e::RunResult r = Grammatik(dir, {"pruefen", "beispiel"});
  EXPECT_EQ(r.status, 0);
  // Its one rule that refers to itself, on purpose, is the one warning.
  EXPECT_TRUE(r.err.starts_with("beispiel.bgr:34:1: Warnung: Regel ERG\x8ENZUNG erreicht sich selbst")) << r.err;
  EXPECT_EQ(r.err.find("Fehler"), std::string::npos) << r.err;
  // With that one category off nothing is left, which shows that the run above had no other
  // warning.
  EXPECT_EQ(Grammatik(dir, {"pruefen", "-Wno-rekursion", "beispiel"}).err, "");
  // The check leaves nothing beside the source.
  EXPECT_EQ(e2e::ListDir(dir.path()), std::vector<std::string>{"beispiel.bgr"});
}

TEST(Grammatik, StandardErrorIsTheGoldenText) {
  e2e::TempDir dir;
  // The golden text begins its lines with the source's name, so the copy has to be called
  // FORM.BGR.
  e2e::WriteFile(dir / "FORM.BGR", Golden("form.bgr"));
  const e2e::RunResult r = Grammatik(dir, {"pruefen", "form"});
  // Errors in the source give 1, unlike the 2 of a wrong call or an unreadable source.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, Golden("form.txt"));
  EXPECT_EQ(r.out, "");
}

TEST(Grammatik, JsonGivesOneObjectPerDiagnostic) {
  e2e::TempDir dir;
  e2e::WriteFile(dir / "FORM.BGR", Golden("form.bgr"));
  const e2e::RunResult r = Grammatik(dir, {"pruefen", "--format=json", "form"});
  EXPECT_EQ(r.status, 1);
  // The JSON form goes to standard error too, in the place of the text form.
  EXPECT_EQ(r.err, Golden("form.json"));
}

TEST(Grammatik, WarningsCountUnderWerrorAndCategoriesCanBeSilenced) {
  e2e::TempDir dir;
  // One warning: a rule that nothing reaches.
  e2e::WriteFile(dir / "W.BGR", "Start _a 1 1 0 0 0 #\r\nLose _b 1 1 0 0 0 #\r\n");
  // A warning alone leaves the status at 0, and -Werror raises it to 1, written as one argument or
  // as two. A silenced category is dropped before it can count, so -Werror with -Wno-unerreichbar
  // gives 0 again.
  const struct {
    std::vector<std::string> args;
    int status;
    bool shown;
  } cases[] = {
      {{"pruefen", "w"}, 0, true},
      {{"pruefen", "-Werror", "w"}, 1, true},
      {{"pruefen", "-W", "error", "w"}, 1, true},
      {{"pruefen", "-Werror", "-Wno-unerreichbar", "w"}, 0, false},
  };
  for (const auto& c : cases) {
    const e2e::RunResult r = Grammatik(dir, c.args);
    EXPECT_EQ(r.status, c.status) << c.args[1];
    EXPECT_EQ(r.err.find("[unerreichbar]") != std::string::npos, c.shown) << r.err;
  }
  EXPECT_NE(Grammatik(dir, {"pruefen", "-Werror", "w"}).err.find("W.BGR:2:1: Fehler: Regel LOSE"),
            std::string::npos);
}

// A source with `n` undefined references.
std::string Undefined(int n) {
  // One rule whose references have no definition: for n = 2 the text is "Start Fehlt0 Fehlt1 : 0 |
  // #". The names differ by their number, so there are n distinct undefined rules.
  std::string text = "Start";
  for (int i = 0; i < n; ++i) text += " Fehlt" + std::to_string(i);
  return text + " : 0 | #\r\n";
}

// The search goes on one character after each hit, so overlapping hits would count as well: "aa"
// is in "aaa" twice. The text counted in this file cannot overlap itself.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(Grammatik, ErrorLimitClosingLineAndOptionsAfterTheName) {
  e2e::TempDir dir;
  e2e::WriteFile(dir / "V.BGR", Undefined(25));
  // With 25 errors the default limit of 20 leaves 5 unshown and a limit of 3 leaves 22; 0 means no
  // limit, and the closing line then gives just the total. Errors of a silenced category do not
  // count towards the limit, so the last case prints none.
  const struct {
    std::vector<std::string> args;
    size_t shown;
    const char* closing;
  } cases[] = {
      {{"pruefen", "v"}, 20, "V.BGR: 25 Fehler; nach 20 Fehlern abgebrochen (-fmax-errors=20), 5 weitere nicht gezeigt\n"},
      {{"pruefen", "v", "-fmax-errors=3"}, 3, "V.BGR: 25 Fehler; nach 3 Fehlern abgebrochen (-fmax-errors=3), 22 weitere nicht gezeigt\n"},
      {{"pruefen", "-fmax-errors=0", "v"}, 25, "V.BGR: 25 Fehler\n"},
      {{"pruefen", "v", "-fmax-errors=1", "-Wno-undefiniert"}, 0, ""},
  };
  for (const auto& c : cases) {
    const e2e::RunResult r = Grammatik(dir, c.args);
    EXPECT_EQ(r.status, c.shown > 0 ? 1 : 0) << r.err;
    EXPECT_EQ(Count(r.err, ": Fehler: Regel FEHLT"), c.shown) << r.err;
    // Each text ends with the empty string, so for the silenced case this holds whatever is
    // printed; the status and the count above are what test it.
    EXPECT_TRUE(r.err.ends_with(c.closing)) << r.err;
  }
}

TEST(Grammatik, ColorOnATerminalUnlessNoColor) {
  e2e::TempDir dir;
  e2e::WriteFile(dir / "V.BGR", Undefined(1));
  e2e::RunOptions options;
  options.cwd = dir.path();
  options.env = {{"LC_ALL", "C"}};
  // The escape sequences for bold red and for erasing to the end of the line, directly before the
  // word they colour.
  const std::string red = "\x1b[01;31m\x1b[KFehler:";
  // On a terminal the diagnostics are looked for in out, in the runs through a pipe in err.
  EXPECT_NE(e2e::RunOnTerminal(GRAMMATIK_PATH, {"pruefen", "v"}, options).out.find(red), std::string::npos);
  // --color=never wins over the terminal, and --color=always over the pipe two checks further
  // down; without either option the kind of output decides.
  EXPECT_EQ(e2e::RunOnTerminal(GRAMMATIK_PATH, {"pruefen", "--color=never", "v"}, options).out.find("\x1b["),
            std::string::npos);
  EXPECT_EQ(e2e::Run(GRAMMATIK_PATH, {"pruefen", "v"}, options).err.find("\x1b["), std::string::npos);
  EXPECT_NE(e2e::Run(GRAMMATIK_PATH, {"pruefen", "--color=always", "v"}, options).err.find(red), std::string::npos);
  // Added to the options that the runs above share, so it has to stay after them: with it set, the
  // first run would show no colour.
  options.env["NO_COLOR"] = "1";
  EXPECT_EQ(e2e::RunOnTerminal(GRAMMATIK_PATH, {"pruefen", "v"}, options).out.find("\x1b["), std::string::npos);
}

TEST(Grammatik, AUtf8LocaleSeesTheSourceInUtf8) {
  e2e::TempDir dir;
  // The bytes 81 and E1 are ü and ß in code page 437. The literal is split after E1 because the e
  // that follows would otherwise be read as another hex digit. The x where a syllable count
  // belongs causes an error, which makes the check print this source line.
  e2e::WriteFile(dir / "U.BGR", "Start _Gr\x81\xE1" "e x 1 0 0 0 #\r\n");
  e2e::RunOptions options;
  options.cwd = dir.path();
  options.env = {{"LC_ALL", "C.UTF-8"}};
  const e2e::RunResult r = e2e::RunOnTerminal(GRAMMATIK_PATH, {"pruefen", "u"}, options);
  // The same two letters in UTF-8, C3 BC and C3 9F; the rest of the line is unchanged.
  EXPECT_NE(r.out.find("Start _Gr\xC3\xBC\xC3\x9F" "e x 1 0 0 0 #"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Silbenzahl X"), std::string::npos) << r.out;
  // Through a pipe too, as compilers do; in another locale the bytes go
  // out as they are.
  const e2e::RunResult piped = e2e::Run(GRAMMATIK_PATH, {"pruefen", "u"}, options);
  EXPECT_NE(piped.err.find("Start _Gr\xC3\xBC\xC3\x9F" "e x"), std::string::npos) << piped.err;
  // Same source and same pipe, only the locale differs, so the bytes 81 and E1 must come out as
  // they went in.
  options.env = {{"LC_ALL", "C"}};
  const e2e::RunResult plain = e2e::Run(GRAMMATIK_PATH, {"pruefen", "u"}, options);
  EXPECT_NE(plain.err.find("Start _Gr\x81\xE1" "e x"), std::string::npos) << plain.err;
}

// One message of a client, framed.
std::string Frame(const std::string& json) { return "Content-Length: " + std::to_string(json.size()) + "\r\n\r\n" + json; }

TEST(Grammatik, LspOnAPipeEndsWithTheStatusOfItsLifecycle) {
  // The part that all the cases share: the handshake, a document opened from the message itself
  // and not from disk, and a hover on its first rule. In the raw strings \r\n stays as four
  // characters, which is how JSON writes a line break inside a string.
  const std::string start =
      Frame(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}})") +
      Frame(R"({"jsonrpc":"2.0","method":"initialized","params":{}})") +
      Frame(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":)"
            R"({"uri":"file:///x/A.BGR","languageId":"grammatik","version":1,"text":"A B : 1 | #\r\nB _b 1 1 0 0 0 #\r\n"}}})") +
      // Counted with the installed word classes, in memory.
      Frame(R"({"jsonrpc":"2.0","id":3,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///x/A.BGR"},)"
            R"("position":{"line":0,"character":0}}})");
  const std::string shutdown = Frame(R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})");
  const std::string exit = Frame(R"({"jsonrpc":"2.0","method":"exit"})");
  // The status depends on whether shutdown was asked for, not on how the session stops: with it,
  // exit and the end of the input both give 0, and without it both give 1.
  const struct {
    const char* name;
    std::string input;
    int status;
  } cases[] = {
      {"shutdown and exit", start + shutdown + exit, 0},
      {"exit alone", start + exit, 1},
      {"the input ends", start, 1},
      {"the input ends after shutdown", start + shutdown, 0},
  };
  for (const auto& c : cases) {
    // A new folder for each case, so that a file left by one session could not be blamed on the
    // next.
    e2e::TempDir dir;
    e2e::RunOptions options;
    options.cwd = dir.path();
    options.input = c.input;
    const e2e::RunResult r = e2e::Run(GRAMMATIK_PATH, {"lsp", "--stdio"}, options);
    EXPECT_EQ(r.status, c.status) << c.name << r.err;
    EXPECT_TRUE(r.out.starts_with("Content-Length: ")) << c.name;
    // The reply is matched as text, so this also fixes the order of its keys: id, jsonrpc, result.
    EXPECT_NE(r.out.find(R"("id":1,"jsonrpc":"2.0","result":{"capabilities")"), std::string::npos) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
    // The hover's answer: A consists of B alone, and B is one word with a least and a greatest
    // count of 1, so A has 1 to 1 syllables.
    EXPECT_NE(r.out.find("1 bis 1 Silben"), std::string::npos) << c.name << r.out;
    // The server writes no file.
    EXPECT_TRUE(e2e::ListDir(dir.path()).empty()) << c.name;
  }
}

}  // namespace

TEST(GrammatikGraph, TheExamplesPictureIsTheOneInTheDocs) {
  e2e::TempDir dir;
  e2e::WriteFile(dir / "beispiel.bgr", e2e::ReadFile(EXAMPLE_SOURCE));
  e2e::RunOptions options;
  options.cwd = dir.path();
  // No folder for scratch files: the counts in the picture are made in
  // memory, and nothing but the picture is written.
  options.env["TMPDIR"] = dir / "fehlt";
  const e2e::RunResult r = e2e::Run(GRAMMATIK_PATH, {"graph", "beispiel"}, options);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Compared whole, so a change to the graph's output needs the picture in the docs to be made
  // again.
  EXPECT_EQ(r.out, e2e::ReadFile(EXAMPLE_PICTURE));
  // Into a file, the same bytes.
  const e2e::RunResult to_file = e2e::Run(GRAMMATIK_PATH, {"graph", "-o", "bild.dot", "beispiel"}, options);
  EXPECT_EQ(to_file.status, 0) << to_file.err;
  EXPECT_EQ(to_file.out, "");
  EXPECT_EQ(e2e::ReadFile(dir / "bild.dot"), r.out);
  // Upon success the folder holds the source and the picture that was asked for; a scratch file
  // would show up here.
  EXPECT_EQ(e2e::ListDir(dir.path()), (std::vector<std::string>{"beispiel.bgr", "bild.dot"}));
  // A part: what Ergänzung uses, one reference deep.
  const e2e::RunResult part = e2e::Run(GRAMMATIK_PATH, {"graph", "--regel=erg\xC3\xA4nzung", "--tiefe=1", "beispiel"}, options);
  EXPECT_EQ(part.status, 0) << part.err;
  // Source rules are numbered from 10. Ergänzung, given in lower case and UTF-8 although the
  // source has it in code page 437, and one reference from it bring in 15 and 16. Rule 10, the
  // first of the source, lies outside that part and must be missing.
  EXPECT_NE(part.out.find("r15 ["), std::string::npos);
  EXPECT_NE(part.out.find("r16 ["), std::string::npos);
  EXPECT_EQ(part.out.find("r10 ["), std::string::npos);
}

TEST(GrammatikGraph, ARuleWithAnErrorIsRedAndNothingIsCounted) {
  e2e::TempDir dir;
  e2e::WriteFile(dir / "F.BGR", "Satz\r\n   Fehlt : 0 |\r\n#\r\n");
  const e2e::RunResult r = Grammatik(dir, {"graph", "f"});
  // Unlike pruefen, graph gives 0 for a source with an error: the picture is still drawn, and the
  // error appears in it as the rule's class and tooltip.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("r10 [label=\"Satz\\nNr. 10\", class=\"regel fehler"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("tooltip=\"Regel FEHLT ist nicht definiert"), std::string::npos) << r.out;
  EXPECT_EQ(e2e::ListDir(dir.path()), std::vector<std::string>{"F.BGR"});
}

TEST(GrammatikGraph, UsageErrorsGiveStatusTwo) {
  e2e::TempDir dir;
  // The source is there and without faults, so the cases that name f fail because of their options
  // or their output file and not because of the source.
  e2e::WriteFile(dir / "F.BGR", "Satz\r\n   _wort 1 1 0 0 0\r\n#\r\n");
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"graph"}, "grammatik graph: NAME fehlt (ohne .BGR)\n"},
      {{"graph", "a", "b"}, "grammatik graph: nur ein NAME, ohne .BGR\n"},
      {{"graph", "--tiefe=x", "f"}, "grammatik graph: --tiefe braucht eine Zahl ab 0, nicht x\n"},
      {{"graph", "--richtung=runter", "f"}, "grammatik graph: --richtung ist ab oder auf, nicht runter\n"},
      {{"graph", "--regel=Sats", "f"}, "grammatik graph: Regel Sats gibt es in F.BGR nicht; meinten Sie Satz?\n"},
      {{"graph", "--frei", "f"}, "grammatik graph: unbekannte Option --frei\n"},
      // An option of the check, which graph does not take, is named whole.
      {{"graph", "-Wno-rekursion", "f"}, "grammatik graph: unbekannte Option -Wno-rekursion\n"},
      {{"graph", "f", "--frei"}, "grammatik graph: unbekannte Option --frei\n"},
      {{"graph", "f", "-o"}, "grammatik graph: unbekannte Option -o\n"},
      {{"graph", "fehlt"}, "grammatik graph: FEHLT.BGR kann nicht gelesen werden\n"},
      {{"graph", "-o", "F.BGR", "f"}, "grammatik graph: F.BGR ist die Quelle F.BGR selbst\n"},
      {{"graph", "-o", "nicht/da.dot", "f"}, "grammatik graph: nicht/da.dot kann nicht geschrieben werden: "},
  };
  for (const auto& c : cases) {
    const e2e::RunResult r = Grammatik(dir, c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_TRUE(r.err.starts_with(c.message)) << r.err;
    EXPECT_EQ(r.out, "");
  }
  // One case names the source as its own output. Comparing the bytes shows that the refusal comes
  // before the file is opened for writing, which would have emptied it.
  EXPECT_EQ(e2e::ReadFile(dir / "F.BGR"), "Satz\r\n   _wort 1 1 0 0 0\r\n#\r\n");
}
