// SPDX-License-Identifier: MIT
#include "syllables/testing/runs.h"

namespace syllables::testing {
namespace {

const std::string kBanner = "Silben z\x84hlen    : ";
// Built from kBanner, which must stay defined above it: constants of one file are initialized in
// the order of their definitions.
const std::string kUsage = kBanner + "Parameter: Name der Datei (ohne Extension)\r\n";

std::string BannerLine(const std::string& base) { return kBanner + base + ".GRA  -->  " + base + ".GRA\r\n"; }

/// A small grammar and what silben makes of it.
const std::string kGrammar = "1 A 2 : 0 0 0 | #\r\n2 B W 1 2 0 0 0 #\r\n";
// Rule 1 refers to rule 2, whose one word has the counts 1 and 2, so its first two zeros become 1
// 2; the third number is copied.
const std::string kAnnotated = "1 A 2 : 1 2 0 | #\r\n2 B W 1 2 0 0 0 #\r\n";

/// A usage case: the arguments `args` are not one word.
SilbenCase Usage(const char* name, std::vector<std::string> args) {
  // The inner braces fill SilbenRun by position: args, file_size_limit, stops, console, hints,
  // after. A.GRA is there before the run and expected unchanged, with no A.BAK beside it, so a run
  // that goes on to the grammar despite its arguments shows up.
  return {name, {{"A.GRA", kGrammar}}, {{std::move(args), 0, false, kUsage, "", {{"A.GRA", kGrammar}}}}};
}

/// A case of the base name `base` that the argument `arg` gives.
SilbenCase BaseName(const char* name, const std::string& arg, const std::string& base) {
  // The old grammar is expected byte for byte under .BAK and the one with bounds under .GRA, both
  // with the raised base name.
  return {name,
          {{base + ".GRA", kGrammar}},
          {{{arg}, 0, false, BannerLine(base), "", {{base + ".BAK", kGrammar}, {base + ".GRA", kAnnotated}}}}};
}

}  // namespace

// A run of other characters becomes one "_", and none is put at the front: "copied, then" gives
// "copied_then". Names that differ only in such characters would come out the same, so the table's
// names must differ in letters or digits.
std::string TestName(const SilbenCase& c) {
  std::string name;
  for (const char* p = c.name; *p != '\0'; ++p) {
    // Compared with ASCII ranges, so that the locale has no say in what counts as a letter.
    const bool plain = (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9');
    if (plain) {
      name += *p;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  return name;
}

// In rule 2 the condition stands between the references 3 and 4 and adds no reference, and its 9 9
// are old bounds to be replaced. The rule-like text behind the ^Z must neither count as a rule nor
// be copied.
const std::string& SampleGrammar() {
  static const std::string text =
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
  return text;
}

// Rule 3 has the words 1 1 and 1 2, so it spans 1 to 2. Rule 4 has the word -3 -2 and a sequence
// whose reference 1001 adds nothing, so it spans -3 to 0. In rule 2 the sequence 3 4 gives 1 - 3 =
// -2 and 2 + 0 = 2, and the sequence 4 gives -3 0. Rule 1 takes the least and the greatest of
// these, -3 and 2.
const std::string& SampleAnnotated() {
  static const std::string text =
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
  return text;
}

std::vector<SilbenCase> SilbenCases() {
  // Rule 4 of the sample is met twice from rule 1, twice from rule 2 and
  // once from itself.
  std::string regel;
  for (int i = 0; i < 5; ++i) regel += "regel : 4 nr : 1001\r\n";
  // A hundred rules, of which a full disk takes half.
  std::string hundred;
  // Each rule refers to rule 1, which exists, so no "regel" line is due and the console of the
  // stopped run is the banner alone.
  for (int k = 1; k <= 100; ++k) hundred += std::to_string(k) + " A 1 : 0 0 0 | #\r\n";
  // Straight from umsetzen: rule 2 carries the number 10.
  const std::string unnumbered = "   1 SATZ 10 : 0 0 0 |\r\n#\r\n\r\n  10 AUSSAGE HAUS 1 1 0 0 0\r\n#\r\n";
  // Numbers as silben reads them, and a "#" where a number stands.
  const std::string numbered = "   1 SATZ 2 : 0 0 0 |\r\n#\r\n\r\n  $2 W HAUS 1 1 0 0 0\r\n#\r\n#\r\n  +3 X W 2 2 0 0 0\r\n#\r\n";
  // The lone "#" begins no rule, so the reference 2 still means the rule numbered $2, with the
  // counts 1 1. The spellings $2 and +3 are copied as they stand.
  const std::string numbered_annotated =
      "   1 SATZ 2 : 1 1 0 |\r\n#\r\n\r\n  $2 W HAUS 1 1 0 0 0\r\n#\r\n#\r\n  +3 X W 2 2 0 0 0\r\n#\r\n";
  // The runs of a case share one folder, so the second run of the sample starts from the files the
  // first one left. In the grammar cut off inside rule 2, the reference 1 is already read and
  // closes a cycle with rule 1, hence 1000 1000. Without its word classes a grammar has no rule at
  // position 10, so the bounds stay 0 0 and both files are equal. The literal "\xe1" is split from
  // the "e" behind it because a hex escape would take that letter in as a digit.
  return {
      Usage("no word", {}),
      Usage("two words", {"a", "b"}),
      Usage("one argument of two words", {"a b"}),
      Usage("an empty argument", {""}),
      BaseName("letters raised", "KuNdE", "KUNDE"),
      BaseName("an umlaut kept", "k\x84se", "K\x84SE"),
      BaseName("sharp s kept", "Stra\xe1" "e", "STRA\xe1" "E"),
      BaseName("the whole word", "kunde.gra", "KUNDE.GRA"),
      {"a missing grammar keeps the backup",
       {{"K.BAK", kGrammar}},
       {{{"k"}, 0, false, BannerLine("K") + "Diskfehler\r\n", "", {{"K.BAK", kGrammar}}}}},
      {"the bounds filled in and all else copied, then a second run changes nothing",
       {{"K.GRA", SampleGrammar()}, {"K.BAK", "older backup"}},
       {{{"k"}, 0, false, BannerLine("K") + regel, "", {{"K.BAK", SampleGrammar()}, {"K.GRA", SampleAnnotated()}}},
        {{"K"}, 0, false, BannerLine("K") + regel, "", {{"K.BAK", SampleAnnotated()}, {"K.GRA", SampleAnnotated()}}}}},
      {"a reference 0 reported after the banner",
       {{"K.GRA", "1 A 2 0 : 0 0 0 | #\r\n2 B W 1 1 0 0 0 #\r\n"}},
       {{{"k"},
         0,
         false,
         BannerLine("K") + "regel : 1 nr : 0\r\n",
         "",
         {{"K.BAK", "1 A 2 0 : 0 0 0 | #\r\n2 B W 1 1 0 0 0 #\r\n"},
          {"K.GRA", "1 A 2 0 : 1 1 0 | #\r\n2 B W 1 1 0 0 0 #\r\n"}}}}},
      {"an empty grammar is reported and written all the same",
       {{"K.GRA", ""}},
       {{{"k"}, 0, false, BannerLine("K") + "Unerwartetes Dateiende in Regel 1\r\n", "", {{"K.BAK", ""}, {"K.GRA", ""}}}}},
      {"a grammar that ends inside a rule is written as far as it goes",
       {{"K.GRA", "1 A 2 : 0 0 0 | #\r\n2 B 1 ( X"}},
       {{{"k"},
         0,
         false,
         BannerLine("K") + "Unerwartetes Dateiende in Regel 2\r\n",
         "",
         {{"K.BAK", "1 A 2 : 0 0 0 | #\r\n2 B 1 ( X"}, {"K.GRA", "1 A 2 : 1000 1000 0 | #\r\n2 B 1 ( X"}}}}},
      {"a full disk stops the run and leaves the grammar and its backup",
       {{"K.GRA", hundred}, {"K.BAK", "older"}},
       {{{"k"}, hundred.size() / 2, true, BannerLine("K"), "", {{"K.BAK", "older"}, {"K.GRA", hundred}}}}},
      {"a grammar without its word classes gets a hint",
       {{"K.GRA", unnumbered}},
       {{{"k"},
         0,
         false,
         BannerLine("K"),
         "Hinweis: in K.GRA traegt die Regel an Stelle 2 die Nummer 10: die Wortklassen fehlen "
         "(grammatik wortklassen), die Silbenzahlen zaehlen falsche Regeln\n",
         {{"K.BAK", unnumbered}, {"K.GRA", unnumbered}}}}},
      {"numbers read as silben reads them get no hint",
       {{"K.GRA", numbered}},
       {{{"k"}, 0, false, BannerLine("K"), "", {{"K.BAK", numbered}, {"K.GRA", numbered_annotated}}}}},
  };
}

}  // namespace syllables::testing
