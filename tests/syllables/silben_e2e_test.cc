// SPDX-License-Identifier: MIT
// The built silben, run in a fresh folder as a user would run it: the table
// of runs that the unit tests make in memory, then what only a real folder
// shows (links, case twins, permission bits, signals, two runs at once).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "syllables/in_memory.h"
#include "syllables/testing/runs.h"
#include "tests/faults/spawn.h"
#include "tests/support/e2e.h"

namespace {

const std::string kSilben = SILBEN_PATH;
const std::string kExamples = EXAMPLES_DIR;
const std::string kBanner = "Silben z\x84hlen    : ";

std::string BannerLine(const std::string& base) {
  return kBanner + base + ".GRA  -->  " + base + ".GRA\r\n";
}

e2e::RunResult Silben(const e2e::TempDir& dir, const std::vector<std::string>& args) {
  e2e::RunOptions options;
  options.cwd = dir.path();
  return e2e::Run(kSilben, args, options);
}

using Names = std::vector<std::string>;
using syllables::testing::SilbenCase;
using syllables::testing::SilbenRun;

class SilbenCases : public testing::TestWithParam<SilbenCase> {};

// The runs of the table, one after the other in one folder.
TEST_P(SilbenCases, ShowAndLeaveWhatTheTableSays) {
  const SilbenCase& c = GetParam();
  e2e::TempDir dir;
  for (const auto& [name, content] : c.before) e2e::WriteFile(dir / name, content);
  for (const SilbenRun& step : c.runs) {
    SCOPED_TRACE("run " + std::to_string(&step - c.runs.data() + 1));
    faults::SpawnOptions options;
    options.cwd = dir.path();
    options.file_size_limit = static_cast<long>(step.file_size_limit);
    options.timeout_seconds = 30;
    const faults::SpawnResult r = faults::Spawn(kSilben, step.args, options);
    EXPECT_EQ(r.status, step.stops ? 2 : 0);
    EXPECT_EQ(r.out, step.console);
    if (step.stops) {
      EXPECT_EQ(r.err.rfind("silben: ", 0), 0u) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    } else {
      EXPECT_EQ(r.err, step.hints);
    }
    syllables::testing::Files files;
    for (const std::string& name : e2e::ListDir(dir.path())) files[name] = e2e::ReadFile(dir / name);
    EXPECT_EQ(files, step.after);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SilbenCases, testing::ValuesIn(syllables::testing::SilbenCases()),
                         [](const testing::TestParamInfo<SilbenCase>& info) {
                           return syllables::testing::TestName(info.param);
                         });

// "--help" and "--version" alone are answered; any other command line is
// read as before, such a word being a base name.
TEST(Silben, HelpAndVersionOnlyAsTheOneArgument) {
  const std::string usage = kBanner + "Parameter: Name der Datei (ohne Extension)\r\n";
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"--help"}, "Aufruf: silben NAME\n"},
      {{"--version"}, "silben (grammatikwerkzeuge) " GW_VERSION "\n"},
      {{"--help", "k"}, usage},
      {{"--version --help"}, usage},
      {{"--HELP"}, BannerLine("--HELP") + "Diskfehler\r\n"},
      {{"--help "}, BannerLine("--HELP") + "Diskfehler\r\n"},
  };
  for (const auto& c : cases) {
    e2e::TempDir dir;
    e2e::WriteFile(dir / "K.GRA", syllables::testing::SampleGrammar());
    const e2e::RunResult r = Silben(dir, c.args);
    EXPECT_EQ(r.status, 0);
    // The help is shown from its first line; everything else byte for byte.
    EXPECT_EQ(c.out.starts_with("Aufruf") ? r.out.substr(0, c.out.size()) : r.out, c.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(e2e::ListDir(dir.path()), Names{"K.GRA"});
  }
}

// Runs silben on K.GRA in `dir`, which holds `grammar`, with a file size
// limit of `blocks`, which makes the rewrite fail half-way as a full disk
// would: the run-time error stop, and the grammar left as it was, without
// a backup or a new file beside it.
void SilbenOnAFullDisk(const e2e::TempDir& dir, const std::string& grammar, int blocks) {
  e2e::RunOptions options;
  options.cwd = dir.path();
  const std::string limit = "ulimit -f " + std::to_string(blocks);
  e2e::RunResult r = e2e::Run(
      "/bin/sh", {"-c", limit + " && trap '' XFSZ && exec \"$0\" \"$@\"", kSilben, "k"}, options);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, BannerLine("K"));
  EXPECT_NE(r.err.find("silben"), std::string::npos) << r.err;
  EXPECT_EQ(e2e::ListDir(dir.path()), Names{"K.GRA"});
  EXPECT_TRUE(e2e::ReadFile(dir / "K.GRA") == grammar);
}

// A grammar of many buffer loads: rule 1 is a word of one or two
// syllables, every other rule refers to it twice.
std::string LargeGrammar(size_t megabytes) {
  std::string grammar = "   1 WORT W 1 2 0 0 0\r\n#\r\n";
  for (int k = 2; grammar.size() < (megabytes << 20); ++k)
    grammar += std::to_string(k) + " REGEL    1 1 : 0 0 0\r\n|\r\n#\r\n";
  return grammar;
}

std::string Annotated(std::string grammar) {
  for (size_t at = 0; (at = grammar.find("1 1 : 0 0 0", at)) != std::string::npos; at += 11)
    grammar.replace(at, 11, "1 1 : 2 4 0");
  return grammar;
}

TEST(Silben, FullDiskDuringALargeRewriteLeavesTheGrammar) {
  const std::string grammar = LargeGrammar(9);
  e2e::TempDir dir;
  e2e::WriteFile(dir / "K.GRA", grammar);
  // About half of the new grammar can be written.
  SilbenOnAFullDisk(dir, grammar, 9000);
}

// What a folder holds, links told apart from files.
std::map<std::string, std::string> Folder(const std::string& path) {
  std::map<std::string, std::string> entries;
  for (const std::string& name : e2e::ListDir(path)) {
    std::string full = path;
    full += "/";
    full += name;
    struct stat st;
    EXPECT_EQ(lstat(full.c_str(), &st), 0);
    char target[512];
    if (S_ISLNK(st.st_mode)) {
      const ssize_t n = readlink(full.c_str(), target, sizeof target);
      entries[name] = "link to " + std::string(target, n > 0 ? static_cast<size_t>(n) : 0);
    } else if (S_ISREG(st.st_mode)) {
      entries[name] = e2e::ReadFile(full) + " (" + std::to_string(st.st_ino) + ")";
    } else {
      entries[name] = "other";
    }
  }
  return entries;
}

// Where NAME.GRA and NAME.BAK are one file, or NAME.GRA is no file that can
// be read, the run says "Diskfehler" and leaves every file as it was.
TEST(Silben, GrammarThatIsTheBackupOrNoPlainFileIsLeftAlone) {
  const std::string grammar = "1 A W 1 1 0 0 0 #\r\n";
  struct Case {
    const char* name;
    std::function<void(const e2e::TempDir&)> make;
  };
  const Case cases[] = {
      {"K.GRA a link to K.BAK", [&](const e2e::TempDir& d) {
         e2e::WriteFile(d / "K.BAK", grammar);
         ASSERT_EQ(symlink("K.BAK", (d / "K.GRA").c_str()), 0);
       }},
      {"K.BAK a link to K.GRA", [&](const e2e::TempDir& d) {
         e2e::WriteFile(d / "K.GRA", grammar);
         ASSERT_EQ(symlink("K.GRA", (d / "K.BAK").c_str()), 0);
       }},
      {"K.GRA and K.BAK hard links of one file", [&](const e2e::TempDir& d) {
         e2e::WriteFile(d / "K.GRA", grammar);
         ASSERT_EQ(link((d / "K.GRA").c_str(), (d / "K.BAK").c_str()), 0);
       }},
      {"K.GRA a FIFO", [&](const e2e::TempDir& d) { ASSERT_EQ(mkfifo((d / "K.GRA").c_str(), 0644), 0); }},
      {"K.GRA a link to a device", [&](const e2e::TempDir& d) {
         ASSERT_EQ(symlink("/dev/zero", (d / "K.GRA").c_str()), 0);
       }},
      {"K.GRA a link to standard input", [&](const e2e::TempDir& d) {
         ASSERT_EQ(symlink("/dev/stdin", (d / "K.GRA").c_str()), 0);
       }},
      {"K.GRA a folder", [&](const e2e::TempDir& d) { ASSERT_EQ(mkdir((d / "K.GRA").c_str(), 0755), 0); }},
      {"K.BAK a folder that cannot be replaced", [&](const e2e::TempDir& d) {
         e2e::WriteFile(d / "K.GRA", grammar);
         ASSERT_EQ(mkdir((d / "K.BAK").c_str(), 0755), 0);
         e2e::WriteFile(d / "K.BAK/X", "x");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::TempDir dir;
    c.make(dir);
    const auto before = Folder(dir.path());
    e2e::RunOptions options;
    options.cwd = dir.path();
    options.input = grammar;  // through a pipe
    options.timeout_seconds = 20;
    e2e::RunResult r = e2e::Run(kSilben, {"k"}, options);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, BannerLine("K") + "Diskfehler\r\n");
    EXPECT_EQ(Folder(dir.path()), before);
  }
}

// The names are looked up once: the new grammar takes the name of the one
// that was read, whatever the case of the other files.
TEST(Silben, NamesThatDifferOnlyInCase) {
  const std::string grammar = "1 A 2 : 0 0 0 | #\r\n2 B W 1 2 0 0 0 #\r\n";
  const std::string annotated = "1 A 2 : 1 2 0 | #\r\n2 B W 1 2 0 0 0 #\r\n";
  struct Case {
    const char* name;
    std::map<std::string, std::string> before;
    std::map<std::string, std::string> after;
  };
  const Case cases[] = {
      {"KUNDE.GRA beside kunde.gra",
       {{"KUNDE.GRA", grammar}, {"kunde.gra", "the other"}},
       {{"KUNDE.BAK", grammar}, {"KUNDE.GRA", annotated}, {"kunde.gra", "the other"}}},
      {"only kunde.gra and kunde.bak",
       {{"kunde.gra", grammar}, {"kunde.bak", "older"}},
       {{"kunde.bak", grammar}, {"kunde.gra", annotated}}},
  };
  for (const Case& c : cases) {
    e2e::TempDir dir;
    for (const auto& [name, text] : c.before) e2e::WriteFile(dir / name, text);
    e2e::RunResult r = Silben(dir, {"kunde"});
    EXPECT_EQ(r.out, BannerLine("KUNDE")) << c.name;
    std::map<std::string, std::string> after;
    for (const std::string& name : e2e::ListDir(dir.path())) after[name] = e2e::ReadFile(dir / name);
    EXPECT_EQ(after, c.after) << c.name;
  }
}

// A base name as long as a file name may be with its extension, and the
// leftovers of earlier temporary files, which are never touched.
TEST(Silben, LongBaseNamesAndLeftOversOfEarlierRuns) {
  const std::string grammar = "1 A 2 : 0 0 0 | #\r\n2 B W 1 2 0 0 0 #\r\n";
  const std::string annotated = "1 A 2 : 1 2 0 | #\r\n2 B W 1 2 0 0 0 #\r\n";
  const std::string base(251, 'L');
  e2e::TempDir dir;
  e2e::WriteFile(dir / (base + ".GRA"), grammar);
  const Names leftovers = {"GW000000.TMP", "GWAAAAAA.TMP", base.substr(0, 247) + ".GRA.NEU", "L.GRA.NEU9"};
  for (const std::string& name : leftovers) e2e::WriteFile(dir / name, "left over");
  e2e::RunResult r = Silben(dir, {std::string(251, 'l')});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, BannerLine(base));
  EXPECT_EQ(e2e::ReadFile(dir / (base + ".GRA")), annotated);
  EXPECT_EQ(e2e::ReadFile(dir / (base + ".BAK")), grammar);
  for (const std::string& name : leftovers) EXPECT_EQ(e2e::ReadFile(dir / name), "left over") << name;
  EXPECT_EQ(e2e::ListDir(dir.path()).size(), leftovers.size() + 2);
}

TEST(Silben, NewGrammarKeepsThePermissionBits) {
  for (mode_t mode : {0600, 0640, 0664}) {
    e2e::TempDir dir;
    e2e::WriteFile(dir / "K.GRA", syllables::testing::SampleGrammar());
    ASSERT_EQ(chmod((dir / "K.GRA").c_str(), mode), 0);
    ASSERT_EQ(Silben(dir, {"k"}).status, 0);
    struct stat st;
    ASSERT_EQ(stat((dir / "K.GRA").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
    EXPECT_EQ(e2e::ReadFile(dir / "K.GRA"), syllables::testing::SampleAnnotated());
  }
}

// Two runs on one grammar at the same time take turns: the first is held
// after it has made the backup, before its new grammar is in place; the
// second waits for it, says so, and then works on the first one's result,
// so that neither update is lost.
TEST(Silben, TwoRunsAtTheSameTimeTakeTurns) {
  const std::string first = "1 A 2 : 0 0 0 | #\r\n2 B W 1 2 0 0 0 #\r\n";
  const std::string first_annotated = "1 A 2 : 1 2 0 | #\r\n2 B W 1 2 0 0 0 #\r\n";
  e2e::TempDir dir, side;
  e2e::WriteFile(dir / "K.GRA", first);
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string script =
      "LD_PRELOAD=\"$HOLD\" HOLD_DIR=\"$SIDE\" ASAN_OPTIONS=\"$ASAN:verify_asan_link_order=0\" \"$0\" k "
      ">\"$SIDE/first.out\" & held=$!\n"
      "while [ ! -e \"$SIDE/held\" ]; do sleep 0.01; done\n"
      "\"$0\" k >\"$SIDE/second.out\" 2>\"$SIDE/second.err\" & second=$!\n"
      "while [ ! -s \"$SIDE/second.err\" ]; do sleep 0.01; done\n"
      "[ -e \"$SIDE/second.status\" ] || echo waiting >\"$SIDE/while-held\"\n"
      ": >\"$SIDE/go\"\n"
      "wait $held; echo $? >\"$SIDE/first.status\"\n"
      "wait $second; echo $? >\"$SIDE/second.status\"\n";
  e2e::RunOptions options;
  options.cwd = dir.path();
  options.timeout_seconds = 30;
  options.env = {{"HOLD", SILBEN_HOLD}, {"SIDE", side.path()}, {"ASAN", asan != nullptr ? asan : ""}};
  e2e::RunResult r = e2e::Run("/bin/sh", {"-c", script, kSilben}, options);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(e2e::ReadFile(side / "while-held"), "waiting\n");
  EXPECT_EQ(e2e::ReadFile(side / "second.err"), "silben: wartet auf einen anderen Lauf, der K.GRA ersetzt\n");
  EXPECT_EQ(e2e::ReadFile(side / "first.status"), "0\n");
  EXPECT_EQ(e2e::ReadFile(side / "second.status"), "0\n");
  EXPECT_EQ(e2e::ReadFile(side / "first.out"), BannerLine("K"));
  EXPECT_EQ(e2e::ReadFile(side / "second.out"), BannerLine("K"));
  EXPECT_EQ(e2e::ListDir(dir.path()), (Names{"K.BAK", "K.GRA"}));
  // The second run's backup is the first run's result.
  EXPECT_EQ(e2e::ReadFile(dir / "K.BAK"), first_annotated);
  EXPECT_EQ(e2e::ReadFile(dir / "K.GRA"), first_annotated);
}

// Runs silben on K.GRA in `dir` and sends it `signal_number` after
// `delay_ms`; returns its status (128 + n when signal n ended it).
int SilbenInterrupted(const e2e::TempDir& dir, int signal_number, int delay_ms) {
  const pid_t child = fork();
  if (child == 0) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGINT, SIG_DFL);
    const int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(null, 1) < 0 || chdir(dir.path().c_str()) != 0) _exit(99);
    execl(kSilben.c_str(), kSilben.c_str(), "k", static_cast<char*>(nullptr));
    _exit(98);
  }
  if (child < 0) return -1;
  usleep(static_cast<useconds_t>(delay_ms) * 1000);
  kill(child, signal_number);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// An ending signal at any moment of a large run: no temporary file stays,
// and the grammar is whole in K.GRA or K.BAK.
TEST(Silben, EndingSignalsLeaveNoTemporaryFileAndKeepTheGrammar) {
  const std::string grammar = LargeGrammar(24);
  const std::string annotated = Annotated(grammar);
  int ended_by_signal = 0;
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    for (int delay_ms : {2, 20, 50, 80, 120, 200}) {
      SCOPED_TRACE("signal " + std::to_string(signal_number) + " after " + std::to_string(delay_ms) + " ms");
      e2e::TempDir dir;
      e2e::WriteFile(dir / "K.GRA", grammar);
      const int status = SilbenInterrupted(dir, signal_number, delay_ms);
      ASSERT_TRUE(status == 0 || status == 128 + signal_number) << status;
      const Names files = e2e::ListDir(dir.path());
      const bool has_bak = e2e::Exists(dir / "K.BAK");
      // At no moment is there no grammar: it is the old one or the new.
      ASSERT_TRUE(e2e::Exists(dir / "K.GRA")) << "the grammar is lost";
      EXPECT_EQ(files.size(), 1 + size_t{has_bak}) << "a temporary file was left";
      const std::string gra = e2e::ReadFile(dir / "K.GRA");
      EXPECT_TRUE(gra == grammar || gra == annotated);
      if (has_bak) {
        EXPECT_TRUE(e2e::ReadFile(dir / "K.BAK") == grammar);
      }
      if (status != 0) ++ended_by_signal;
    }
  }
  EXPECT_GT(ended_by_signal, 0) << "no signal came before the end";
}

// Standard output that fails stops the run before any file is touched.
TEST(Silben, ConsoleThatCannotBeWrittenStopsTheRunFirst) {
  e2e::TempDir dir;
  e2e::WriteFile(dir / "K.GRA", syllables::testing::SampleGrammar());
  e2e::WriteFile(dir / "K.BAK", "older");
  e2e::RunOptions options;
  options.cwd = dir.path();
  options.stdout_path = "/dev/full";
  e2e::RunResult r = e2e::Run(kSilben, {"k"}, options);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("silben"), std::string::npos) << r.err;
  EXPECT_EQ(e2e::ListDir(dir.path()), (Names{"K.BAK", "K.GRA"}));
  EXPECT_EQ(e2e::ReadFile(dir / "K.GRA"), syllables::testing::SampleGrammar());
  EXPECT_EQ(e2e::ReadFile(dir / "K.BAK"), "older");
}

// --- The pipeline: compiled grammar, word classes, silben. ---

#ifdef GRAMMATIK_PATH
// The word-class step: grammatik wortklassen IN OUT [KLASSEN].
e2e::RunResult Insert(const e2e::TempDir& dir, const std::vector<std::string>& args) {
  e2e::RunOptions options;
  options.cwd = dir.path();
  std::vector<std::string> all{"wortklassen"};
  all.insert(all.end(), args.begin(), args.end());
  return e2e::Run(GRAMMATIK_PATH, all, options);
}
#endif

// Every token after a ":" token, two by two, made "*": what silben may
// change. Everything else must stay byte for byte.
std::string MaskBounds(const std::string& text) {
  auto token_char = [](unsigned char c) {
    return std::string_view("!#$%&(+,-.:^_|").find(static_cast<char>(c)) != std::string_view::npos ||
           (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           c == 129 || c == 132 || c == 142 || c == 148 || c == 153 || c == 154 || c == 225;
  };
  std::string out;
  int mask = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (!token_char(static_cast<unsigned char>(text[i]))) {
      out += text[i++];
      continue;
    }
    size_t start = i;
    while (i < text.size() && token_char(static_cast<unsigned char>(text[i]))) ++i;
    std::string token = text.substr(start, i - start);
    if (mask > 0) {
      out += '*';
      --mask;
    } else {
      out += token;
      if (token == ":") mask = 2;
    }
  }
  return out;
}

// A grammar as umsetzen writes it (three source rules that refer to the
// word classes 3, 6 and 7), before and after the word classes and silben.
const std::string kCompiled =
    "   1 SATZ 10 : 0 0 0 |\r\n#\r\n\r\n"
    "  10 AUSSAGE   11    7 : 0 0 0\r\n|\r\n#\r\n"
    "  11 SUBJEKT   12 ( KASUS-NOMINATIV    3 : 0 0 0\r\n|\r\n"
    "                6 : 0 0 0\r\n|\r\n#\r\n"
    "  12 ARTIKEL %%0001DER 1 1 0 0 0\r\n             DIE 1 1 0 0 0\r\n#\r\n";

#ifdef GRAMMATIK_PATH
TEST(Pipeline, WordClassesAndSilbenOnACompiledGrammar) {
  e2e::TempDir dir;
  e2e::WriteFile(dir / "IN.GRA", kCompiled);
  e2e::RunResult r = Insert(dir, {"IN.GRA", "KUNDE.GRA"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string classes = e2e::ReadFile(kExamples + "/wortklassen.gra");
  const std::string with_classes = kCompiled.substr(0, 29) + classes + kCompiled.substr(29);
  ASSERT_EQ(e2e::ReadFile(dir / "KUNDE.GRA"), with_classes);

  r = Silben(dir, {"kunde"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, BannerLine("KUNDE"));
  // SUBSTANTIV_PERSON has 1 to 3 syllables, SUBSTANTIV_EIGENNAME 2 to 3,
  // VERB 1 to 3, ARTIKEL 1.
  const std::string annotated =
      "   1 SATZ 10 : 3 7 0 |\r\n#\r\n\r\n" + classes +
      "  10 AUSSAGE   11    7 : 3 7 0\r\n|\r\n#\r\n"
      "  11 SUBJEKT   12 ( KASUS-NOMINATIV    3 : 2 4 0\r\n|\r\n"
      "                6 : 2 3 0\r\n|\r\n#\r\n"
      "  12 ARTIKEL %%0001DER 1 1 0 0 0\r\n             DIE 1 1 0 0 0\r\n#\r\n";
  EXPECT_EQ(e2e::ReadFile(dir / "KUNDE.GRA"), annotated);

  // The count in memory, with the word classes and without.
  const syllables::CountedGrammar counted = syllables::CountGrammarBytes(with_classes);
  EXPECT_EQ(counted.bytes, annotated);
  EXPECT_TRUE(counted.findings.empty());
  EXPECT_EQ(counted.satz, (syllables::StartBounds{3, 7, syllables::GreatestKind::kCounted}));
  EXPECT_EQ(syllables::CountGrammarBytes(kCompiled).findings,
            std::vector<syllables::Finding>{
                syllables::Finding(syllables::FindingKind::kWordClassesMissing, 2, 0, "10")});
}
#endif

TEST(Pipeline, WordClassFileIsWhatSilbenReads) {
  // Eight rules numbered 2 to 9 of words only: after the start rule they
  // are rules 2 to 9, and silben leaves them as they are.
  const std::string classes = e2e::ReadFile(kExamples + "/wortklassen.gra");
  e2e::TempDir dir;
  e2e::WriteFile(dir / "W.GRA", "   1 SATZ 2 : 0 0 0 |\r\n#\r\n\r\n" + classes);
  e2e::RunResult r = Silben(dir, {"w"});
  EXPECT_EQ(r.out, BannerLine("W"));
  EXPECT_EQ(e2e::ReadFile(dir / "W.GRA"), "   1 SATZ 2 : 1 3 0 |\r\n#\r\n\r\n" + classes);
  for (int k = 2; k <= 9; ++k)
    EXPECT_NE(("\r\n" + classes).find("\r\n   " + std::to_string(k) + " "), std::string::npos) << k;
}

#if defined(UMSETZEN_PATH) && defined(GRAMMATIK_PATH)
TEST(Pipeline, FromTheExampleSourceToTheAnnotatedGrammar) {
  const std::string source = kExamples + "/beispiel.bgr";
  if (!e2e::Exists(source)) GTEST_SKIP() << "no " << source;
  e2e::TempDir dir;
  e2e::WriteFile(dir / "BEISPIEL.BGR", e2e::ReadFile(source));
  e2e::RunOptions options;
  options.cwd = dir.path();
  e2e::RunResult r = e2e::Run(UMSETZEN_PATH, {"beispiel"}, options);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  ASSERT_TRUE(e2e::Exists(dir / "BEISPIEL.GRA"));
  r = Insert(dir, {"BEISPIEL.GRA", "BEISPIEL.GRA", kExamples + "/wortklassen.gra"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string compiled = e2e::ReadFile(dir / "BEISPIEL.GRA");

  r = Silben(dir, {"beispiel"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, BannerLine("BEISPIEL"));
  EXPECT_EQ(r.err, "");
  const std::string annotated = e2e::ReadFile(dir / "BEISPIEL.GRA");
  EXPECT_EQ(MaskBounds(annotated), MaskBounds(compiled));
  EXPECT_NE(annotated, compiled) << "the bounds are filled in";
  // The count in memory gives the program's bytes; the example's sentences
  // can go on without end.
  const syllables::CountedGrammar counted = syllables::CountGrammarBytes(compiled);
  EXPECT_EQ(counted.bytes, annotated);
  EXPECT_TRUE(counted.findings.empty());
  ASSERT_TRUE(counted.satz.has_value());
  EXPECT_EQ(counted.satz->greatest_kind, syllables::GreatestKind::kUnbounded);
  EXPECT_EQ(Silben(dir, {"beispiel"}).status, 0);
  EXPECT_EQ(e2e::ReadFile(dir / "BEISPIEL.GRA"), annotated);
}
#endif

TEST(Pipeline, MaskBoundsHidesOnlyTheBounds) {
  EXPECT_EQ(MaskBounds("  10 A   11 : 3 7 0\r\n|\r\n W 1 1 0 0 0\r\n"),
            "  10 A   11 : * * 0\r\n|\r\n W 1 1 0 0 0\r\n");
}

}  // namespace
