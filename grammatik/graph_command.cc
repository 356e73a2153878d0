// SPDX-License-Identifier: MIT
#include "grammatik/graph_command.h"

#include <getopt.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "common/base_name.h"
#include "common/charset.h"
#include "common/console.h"
#include "common/printable.h"
#include "common/run_error.h"
#include "common/utf8.h"
#include "grammatik/check.h"
#include "grammatik/data_files.h"
#include "grammatik/pruefen.h"
#include "grammatik/rule_bounds.h"
#include "grammatik/rule_lookup.h"
#include "grammatik/rule_picture.h"
#include "grammatik/suggest.h"
#include "translator/driver.h"
#include "translator/rule_table.h"
#include "translator/source_grammar.h"

namespace grammatik {
namespace {

// Turns the rules of one grammar source into a dot picture. RunGraph turns the options into a
// choice of rules, reads the source, and has the check fill the rule table and sizes from which
// the grammar's structure is then read. Errors in the grammar do not end the run: they are
// collected, handed to the rules they stand in, and drawn. Syllable counts are tried when the
// check found no error. With -o the picture is written to a replacement first and put in place at
// the end, so the order of those last calls matters.
constexpr char kCommand[] = "grammatik graph";

void WriteHelp(common::Writer& out) {
  out.Write(
      "Aufruf: grammatik graph [OPTIONEN] NAME\n"
      "\n"
      "Schreibt den Graphen der Regeln von NAME.BGR in der Sprache dot von\n"
      "Graphviz: eine Ecke je Regel (Name, Nummer in NAME.GRA, Silbenzahlen,\n"
      "wenn die Quelle keinen Fehler hat), eine Kante je Alternative, die auf\n"
      "eine Regel verweist, die Wortklassen als Ecken eigener Art. Regeln, die\n"
      "nie erreicht werden, stehen gestrichelt abseits; Regeln auf einer\n"
      "Rekursion sind blau, die Kanten, die sie schliessen, fett; Regeln mit\n"
      "einem Fehler rot, mit der Meldung als Tooltip.\n"
      "\n"
      "  grammatik graph beispiel | dot -Tsvg > beispiel.svg\n"
      "\n"
      "Optionen:\n"
      "  --regel=REGEL          nur die Regeln um REGEL\n"
      "  --tiefe=N              nur Regeln hoechstens N Verweise von REGEL\n"
      "                         (ohne --regel: von der ersten Regel)\n"
      "  --richtung=ab|auf      ab: was REGEL benutzt (Voreinstellung),\n"
      "                         auf: wer REGEL benutzt\n"
      "  -o DATEI               in DATEI statt auf die Standardausgabe\n"
      "  --wortklassen=KLASSEN  diese Wortklassen statt der installierten\n"
      "  -h, --help             diese Hilfe\n"
      "\n"
      "Ende: 0 geschrieben, 2 bei falschem Aufruf oder wenn eine Datei nicht\n"
      "gelesen oder geschrieben werden kann.\n");
}

// The errors of the check, in source order, with their places.
struct CheckErrors : DiagnosticSink {
  // Drops what is below an error, so an empty `errors` means "no error" even when the check gave
  // warnings; RunGraph relies on that before it counts syllables. The message is kept as text, not
  // as a reference to `d`.
  void Report(const Diagnostic& d) override {
    if (d.severity() == Severity::kError) errors.emplace_back(d.span.offset, d.Message());
  }
  std::vector<std::pair<uint64_t, std::string>> errors;
};

// Each error to the rule whose name stands last at or before its place;
// those before the first rule to the file.
void SortErrors(const CheckErrors& check, const translator::SourceGrammar& grammar, PictureFacts& facts) {
  // Gives every rule a list, empty or not, so that errors[i] belongs to grammar.rules[i].
  facts.errors.resize(grammar.rules.size());
  for (const auto& [offset, message] : check.errors) {
    // The binary search needs the rules in ascending order of their name offsets. With names at 10
    // and 50, an error at 49 finds the second rule and goes to the one before it, the first; an
    // error at 50 finds the end and goes to the second; an error at 9 finds the first rule and
    // goes to the file. Without rules, begin is also the end, and each error goes to the file.
    const auto after = std::upper_bound(grammar.rules.begin(), grammar.rules.end(), offset,
                                        [](uint64_t at, const translator::SourceRule& rule) {
                                          return at < rule.name.offset;
                                        });
    if (after == grammar.rules.begin()) {
      facts.file_errors.push_back(message);
    } else {
      facts.errors[static_cast<size_t>(after - grammar.rules.begin() - 1)].push_back(message);
    }
  }
}

int Trouble(Context& c, const std::string& what) { return CommandError(c, kCommand, what, kExitTrouble); }

}  // namespace

int RunGraph(Context& c, std::vector<std::string>& args) {
  // The letters r, t, d and k are missing from the short option string, so these options have a
  // long form only, while -o has just the short one.
  static const option kOptions[] = {
      {"help", no_argument, nullptr, 'h'},
      {"regel", required_argument, nullptr, 'r'},
      {"tiefe", required_argument, nullptr, 't'},
      {"richtung", required_argument, nullptr, 'd'},
      {"wortklassen", required_argument, nullptr, 'k'},
      {nullptr, 0, nullptr, 0},
  };
  std::optional<std::string> rule_name;
  std::optional<std::string> output;
  // Empty stands for "not given": --wortklassen= with no value also falls back to the installed
  // file.
  std::string classes;
  PictureChoice choice;
  // The callback gives nullopt to go on with the next option; a value ends the command with that
  // exit status.
  const std::optional<int> stop = ReadOptions(c, kCommand, args, "ho:", kOptions, [&](int opt, const char* value) -> std::optional<int> {
    switch (opt) {
      case 'h':
        WriteHelp(c.out);
        return kExitClean;
      case 'r':
        rule_name = value;
        return std::nullopt;
      case 't': {
        const std::string_view depth = value;
        // Six digits at most keep std::stoi within int: 999999 is the largest depth taken. A sign
        // or a blank is not a digit, so "-1" and "+1" are refused, while "007" gives 7.
        const bool digits = !depth.empty() && depth.size() <= 6 &&
                            std::all_of(depth.begin(), depth.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
        if (!digits) return UsageError(c, kCommand, "--tiefe braucht eine Zahl ab 0, nicht " + std::string(depth));
        choice.depth = std::stoi(std::string(depth));
        return std::nullopt;
      }
      case 'd':
        if (std::strcmp(value, "ab") == 0) {
          choice.upwards = false;
        } else if (std::strcmp(value, "auf") == 0) {
          choice.upwards = true;
        } else {
          return UsageError(c, kCommand, "--richtung ist ab oder auf, nicht " + std::string(value));
        }
        return std::nullopt;
      case 'o':
        output = value;
        return std::nullopt;
      // A new option needs a case of its own above, or its value would be taken for the word-class
      // file.
      default:  // 'k'
        classes = value;
        return std::nullopt;
    }
  });
  if (stop) return *stop;
  const std::optional<std::string> named = SourceBaseOf(c, kCommand, args);
  if (!named) return kExitTrouble;
  const std::string& base = *named;
  if (classes.empty()) classes = FindDataFile(c.fs, c.program_path, kWordClassesFile);

  std::string path;
  common::FileInfo info;
  // `info` is kept to recognise the source again if -o names it.
  std::optional<common::Reader> file = OpenSource(c, kCommand, base, path, &info);
  if (!file) return kExitTrouble;
  const std::string source = ReadWhole(*file);
  // The check's rule table serves the structure and the counts; the sizes
  // it counts give the structure's arrays their room at once.
  CheckErrors check;
  auto rules = std::make_unique<translator::RuleTable>();
  translator::SourceGrammarSizes sizes;
  CheckGrammar(*file, path, *rules, check, nullptr, &sizes);
  const translator::SourceGrammar grammar = translator::ReadSourceGrammar(source, *rules, sizes);

  if (rule_name) {
    const std::optional<int> k = NamedRule(c, kCommand, source, grammar, *rule_name, base + ".BGR");
    if (!k) return kExitTrouble;
    choice.rule = *k;
  } else if (choice.depth && !grammar.rules.empty()) {
    // A depth needs a rule to measure from. Rules are numbered from 1 here, so this is the first
    // one; a grammar without rules has none to choose.
    choice.rule = 1;
  }

  PictureFacts facts;
  facts.title = base;
  SortErrors(check, grammar, facts);
  // When the count gives nothing, the bounds stay unset and the picture is drawn without them;
  // that is no failure of the command.
  if (check.errors.empty()) {
    std::optional<std::vector<SyllableRange>> bounds =
        CountRules(c.fs, *file, classes, static_cast<int>(grammar.rules.size()), rules.get());
    if (bounds) facts.bounds = std::move(*bounds);
  }

  if (!output) {
    WritePicture(source, grammar, facts, choice, c.out);
    file->Close();
    return kExitClean;
  }
  // Resolved once, so that the lock, the comparison with the source and the replacement all speak
  // of the same path.
  const std::string out_path = c.fs.Resolve(*output);
  // The lock object lives until the function returns, and so spans the comparison, the writing and
  // the putting in place.
  const common::TargetLock lock = c.fs.LockTarget(out_path);
  // Compares the files themselves rather than their names, since the source can be reached by
  // another spelling of its path. It has to come before the replacement begins. Where Inspect
  // gives no file, there is nothing to compare.
  if (const common::Result<common::FileInfo> old = c.fs.Inspect(out_path); old && common::SameFile(*old, info))
    return Trouble(c, *output + " ist die Quelle " + base + ".BGR selbst");
  common::Result<common::Replacement> replacement = c.fs.BeginReplace(out_path);
  if (!replacement)
    return Trouble(c, *output + " kann nicht geschrieben werden: " + WhyNotReplaced(replacement.error()));
  WritePicture(source, grammar, facts, choice, replacement->writer());
  file->Close();
  // The replacement is finished before it is put in place, so that the whole picture is written by
  // then.
  c.fs.Finish(*replacement);
  if (const int error = c.fs.PutInPlace(*replacement); error != 0)
    return Trouble(c, *output + " kann nicht ersetzt werden: " + std::strerror(error));
  return kExitClean;
}

}  // namespace grammatik
