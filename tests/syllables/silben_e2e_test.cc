// The built silben, run in a fresh folder as a user would run it.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(Silben, UsageWithoutExactlyOneWord) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"a", "b"},
        std::vector<std::string>{"a b"}, std::vector<std::string>{""}}) {
    e2e::TempDir dir;
    e2e::WriteFile(dir / "A.GRA", "1 A W 1 1 0 0 0 #");
    e2e::RunResult r = Silben(dir, args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kBanner + "Parameter: Name der Datei (ohne Extension)\r\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(e2e::ListDir(dir.path()), Names{"A.GRA"});
    EXPECT_EQ(e2e::ReadFile(dir / "A.GRA"), "1 A W 1 1 0 0 0 #");
  }
}

TEST(Silben, BannerRaisesOnlyAsciiLetters) {
  struct Case {
    std::string arg;
    std::string base;
  };
  const Case cases[] = {{"KuNdE", "KUNDE"}, {"k\x84se", "K\x84SE"}, {"kunde.gra", "KUNDE.GRA"}};
  for (const Case& c : cases) {
    e2e::TempDir dir;
    e2e::WriteFile(dir / (c.base + ".GRA"), "1 A W 1 1 0 0 0 #\r\n");
    e2e::RunResult r = Silben(dir, {c.arg});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, BannerLine(c.base));
    EXPECT_EQ(e2e::ListDir(dir.path()), (Names{c.base + ".BAK", c.base + ".GRA"}));
  }
}

TEST(Silben, MissingGrammarKeepsTheBackup) {
  e2e::TempDir dir;
  e2e::WriteFile(dir / "K.BAK", "the last good grammar");
  e2e::RunResult r = Silben(dir, {"k"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, BannerLine("K") + "Diskfehler\r\n");
  EXPECT_EQ(e2e::ListDir(dir.path()), Names{"K.BAK"});
  EXPECT_EQ(e2e::ReadFile(dir / "K.BAK"), "the last good grammar");
}

// A grammar of four rules with conditions, a sequence spanning two lines,
// terminals with negative counts, a reference outside 1..1000, and a ^Z
// after its last rule.
const std::string kGrammar =
    "   1 SATZ 2 : 0 0 0 |\r\n"
    "#\r\n"
    "\r\n"
    "   2 AUSSAGE    3 ( GENUS-MASKULINUM    4\r\n"
    "    :    9 9    X\r\n"
    "|\r\n"
    "             4 : 0 0 0\r\n"
    "|\r\n"
    "#\r\n"
    "   3 WORT %%0001DER 1 1 0 0 0\r\n"
    "          DIE 1 2 0 0 0\r\n"
    "#\r\n"
    "   4 MINUS STILL -3 -2 0 0 0\r\n"
    "           1001 : 0 0 0\r\n"
    "|\r\n"
    "#\r\n"
    "\x1a rest 5 : 0 0 0 | #\r\n";
const std::string kAnnotated =
    "   1 SATZ 2 : -3 2 0 |\r\n"
    "#\r\n"
    "\r\n"
    "   2 AUSSAGE    3 ( GENUS-MASKULINUM    4\r\n"
    "    :    -2 2    X\r\n"
    "|\r\n"
    "             4 : -3 0 0\r\n"
    "|\r\n"
    "#\r\n"
    "   3 WORT %%0001DER 1 1 0 0 0\r\n"
    "          DIE 1 2 0 0 0\r\n"
    "#\r\n"
    "   4 MINUS STILL -3 -2 0 0 0\r\n"
    "           1001 : 0 0 0\r\n"
    "|\r\n"
    "#\r\n";

TEST(Silben, RewriteCopiesEveryByteButTheBounds) {
  e2e::TempDir dir;
  e2e::WriteFile(dir / "K.GRA", kGrammar);
  e2e::RunResult r = Silben(dir, {"k"});
  EXPECT_EQ(r.status, 0);
  // Rule 4 is met twice from rule 1, twice from rule 2 and once from itself.
  std::string regel;
  for (int i = 0; i < 5; ++i) regel += "regel : 4 nr : 1001\r\n";
  EXPECT_EQ(r.out, BannerLine("K") + regel);
  EXPECT_EQ(e2e::ListDir(dir.path()), (Names{"K.BAK", "K.GRA"}));
  EXPECT_EQ(e2e::ReadFile(dir / "K.BAK"), kGrammar);
  EXPECT_EQ(e2e::ReadFile(dir / "K.GRA"), kAnnotated);
}

TEST(Silben, RunOnItsOwnOutputChangesNothing) {
  e2e::TempDir dir;
  e2e::WriteFile(dir / "K.GRA", kGrammar);
  ASSERT_EQ(Silben(dir, {"k"}).status, 0);
  e2e::RunResult r = Silben(dir, {"K"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(e2e::ReadFile(dir / "K.BAK"), kAnnotated);
  EXPECT_EQ(e2e::ReadFile(dir / "K.GRA"), kAnnotated);
}

TEST(Silben, EmptyGrammarIsReportedAndWrittenAllTheSame) {
  e2e::TempDir dir;
  e2e::WriteFile(dir / "K.GRA", "");
  e2e::RunResult r = Silben(dir, {"k"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, BannerLine("K") + "Unerwartetes Dateiende in Regel 1\r\n");
  EXPECT_EQ(e2e::ListDir(dir.path()), (Names{"K.BAK", "K.GRA"}));
  EXPECT_EQ(e2e::ReadFile(dir / "K.GRA"), "");
}

// Runs silben on K.GRA in `dir`, which holds `grammar`, with a file size
// limit of `blocks`, which makes the rewrite fail half-way as a full disk
// would: the run-time error stop, and the grammar kept as the backup.
void SilbenOnAFullDisk(const e2e::TempDir& dir, const std::string& grammar, int blocks) {
  e2e::RunOptions options;
  options.cwd = dir.path();
  const std::string limit = "ulimit -f " + std::to_string(blocks);
  e2e::RunResult r = e2e::Run(
      "/bin/sh", {"-c", limit + " && trap '' XFSZ && exec \"$0\" \"$@\"", kSilben, "k"}, options);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, BannerLine("K"));
  EXPECT_NE(r.err.find("silben"), std::string::npos) << r.err;
  EXPECT_EQ(e2e::ListDir(dir.path()), Names{"K.BAK"});
  EXPECT_TRUE(e2e::ReadFile(dir / "K.BAK") == grammar);
}

TEST(Silben, FullDiskDuringTheRewriteKeepsTheGrammarInTheBackup) {
  std::string grammar;
  for (int k = 1; k <= 5000; ++k) grammar += "  12 REGEL    1 : 0 0 0\r\n|\r\n#\r\n";
  e2e::TempDir dir;
  e2e::WriteFile(dir / "K.GRA", grammar);
  SilbenOnAFullDisk(dir, grammar, 64);

  e2e::RunResult r = Silben(dir, {"k"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, BannerLine("K") + "Diskfehler\r\n");
  EXPECT_EQ(e2e::ListDir(dir.path()), Names{"K.BAK"});
  EXPECT_EQ(e2e::ReadFile(dir / "K.BAK"), grammar);
}

// Over 8 MB, so that the grammar is read and rewritten in parts by
// threads of their own: rule 1 is a word of one or two syllables, every
// other rule refers to it twice. With `hash_words`, every rule also has
// the word "#", so that many parts guess wrong where a rule begins.
std::string LargeGrammar(bool hash_words) {
  std::string grammar = "   1 WORT W 1 2 0 0 0\r\n#\r\n";
  const std::string rule = hash_words ? " REGEL    # 1 2 0 0 0\r\n   1 1 : 0 0 0\r\n|\r\n#\r\n"
                                      : " REGEL    1 1 : 0 0 0\r\n|\r\n#\r\n";
  for (int k = 2; grammar.size() < (size_t{9} << 20); ++k) grammar += std::to_string(k) + rule;
  return grammar;
}

TEST(Silben, LargeGrammarIsReadAndRewrittenInParts) {
  for (bool hash_words : {false, true}) {
    const std::string grammar = LargeGrammar(hash_words);
    std::string annotated = grammar;
    for (size_t at = 0; (at = annotated.find("1 1 : 0 0 0", at)) != std::string::npos; at += 11)
      annotated.replace(at, 11, "1 1 : 2 4 0");
    e2e::TempDir dir;
    e2e::WriteFile(dir / "K.GRA", grammar);
    e2e::RunResult r = Silben(dir, {"k"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, BannerLine("K"));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(e2e::ListDir(dir.path()), (Names{"K.BAK", "K.GRA"}));
    EXPECT_TRUE(e2e::ReadFile(dir / "K.BAK") == grammar);
    EXPECT_TRUE(e2e::ReadFile(dir / "K.GRA") == annotated) << "with # words: " << hash_words;
  }
}

// A large grammar is renamed beside the reading; when the rename fails,
// nothing of the reading is shown and nothing is written.
TEST(Silben, LargeGrammarThatCannotBecomeTheBackup) {
  std::string grammar = LargeGrammar(false) + "1 A B";
  e2e::TempDir dir;
  e2e::WriteFile(dir / "K.GRA", grammar);
  ASSERT_EQ(mkdir((dir / "K.BAK").c_str(), 0755), 0);
  e2e::WriteFile(dir / "K.BAK/X", "x");
  e2e::RunResult r = Silben(dir, {"k"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, BannerLine("K") + "Diskfehler\r\n");
  EXPECT_EQ(e2e::ListDir(dir.path()), (Names{"K.BAK", "K.GRA"}));
  EXPECT_TRUE(e2e::ReadFile(dir / "K.GRA") == grammar);
}

TEST(Silben, FullDiskDuringALargeRewriteKeepsTheGrammarInTheBackup) {
  const std::string grammar = LargeGrammar(false);
  e2e::TempDir dir;
  e2e::WriteFile(dir / "K.GRA", grammar);
  // About half of the new grammar can be written.
  SilbenOnAFullDisk(dir, grammar, 9000);
}

TEST(Silben, ConsoleThatCannotBeWrittenStopsTheRun) {
  e2e::TempDir dir;
  e2e::WriteFile(dir / "K.GRA", kGrammar);
  e2e::RunOptions options;
  options.cwd = dir.path();
  options.stdout_path = "/dev/full";
  e2e::RunResult r = e2e::Run(kSilben, {"k"}, options);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("silben"), std::string::npos) << r.err;
}

// --- The pipeline: compiled grammar, word classes, silben. ---

const std::string kInsert = kExamples + "/wortklassen-einfuegen.sh";

e2e::RunResult Insert(const e2e::TempDir& dir, const std::vector<std::string>& args) {
  e2e::RunOptions options;
  options.cwd = dir.path();
  return e2e::Run("/bin/sh", [&] {
    std::vector<std::string> all{kInsert};
    all.insert(all.end(), args.begin(), args.end());
    return all;
  }(), options);
}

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
}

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

TEST(Pipeline, InsertionScriptRefusesWhatItCannotUse) {
  e2e::TempDir dir;
  e2e::WriteFile(dir / "IN.GRA", kCompiled);
  e2e::WriteFile(dir / "BAD.GRA", "  10 AUSSAGE   11    7 : 0 0 0\r\n|\r\n#\r\n");
  EXPECT_EQ(Insert(dir, {"IN.GRA"}).status, 2);
  EXPECT_EQ(Insert(dir, {"MISSING.GRA", "OUT.GRA"}).status, 1);
  EXPECT_EQ(Insert(dir, {"BAD.GRA", "OUT.GRA"}).status, 1);
  EXPECT_EQ(Insert(dir, {"IN.GRA", "OUT.GRA", "NO-CLASSES.GRA"}).status, 1);
  // In place, once; a second time finds the word classes there.
  ASSERT_EQ(Insert(dir, {"IN.GRA", "IN.GRA"}).status, 0);
  const std::string once = e2e::ReadFile(dir / "IN.GRA");
  EXPECT_EQ(Insert(dir, {"IN.GRA", "IN.GRA"}).status, 1);
  EXPECT_EQ(e2e::ReadFile(dir / "IN.GRA"), once);
  EXPECT_EQ(e2e::ListDir(dir.path()), (Names{"BAD.GRA", "IN.GRA"}));
}

#ifdef UMSETZEN_PATH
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
  const std::string annotated = e2e::ReadFile(dir / "BEISPIEL.GRA");
  EXPECT_EQ(MaskBounds(annotated), MaskBounds(compiled));
  EXPECT_NE(annotated, compiled) << "the bounds are filled in";
  EXPECT_EQ(Silben(dir, {"beispiel"}).status, 0);
  EXPECT_EQ(e2e::ReadFile(dir / "BEISPIEL.GRA"), annotated);
}
#endif

TEST(Pipeline, MaskBoundsHidesOnlyTheBounds) {
  EXPECT_EQ(MaskBounds("  10 A   11 : 3 7 0\r\n|\r\n W 1 1 0 0 0\r\n"),
            "  10 A   11 : * * 0\r\n|\r\n W 1 1 0 0 0\r\n");
}

}  // namespace
