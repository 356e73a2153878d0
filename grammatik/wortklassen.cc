// SPDX-License-Identifier: MIT
#include "grammatik/wortklassen.h"

#include <getopt.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "common/console.h"
#include "common/printable.h"
#include "common/reader.h"
#include "grammatik/classes_check.h"
#include "grammatik/data_files.h"
#include "grammatik/pruefen.h"
#include "translator/compiled_grammar.h"

namespace grammatik {
namespace {

// Splices a checked set of rules into a compiled grammar right behind its first three lines.
// RunWortklassen sorts out the arguments and calls InsertWordClasses, which loads the rules, locks
// the output, reads a short head of the input and lets WhereClassesGo, through JudgeHead, find the
// place. Head, rules and the rest of the input then go into a replacement file that takes the
// place of the output at the end. Bytes read into the head are gone from the reader, so they have
// to be written from the head.
constexpr char kCommand[] = "grammatik wortklassen";
/// How the first line of a compiled grammar begins.
constexpr std::string_view kStartLine = translator::StartRuleHead();
/// How rule 2, the first word class, begins, at the start of its line.
constexpr auto kRuleTwoText = translator::RuleLineStart(translator::WordClassRuleNumber(1));
// Views the array above, which lives as long as the program. Its length also tells ReadHead how
// far to read past the third line.
constexpr std::string_view kRuleTwo(kRuleTwoText.data(), kRuleTwoText.size());

/// The line of `head` from `from` up to its LF, without the LF; nullopt
/// when the head holds no LF from there.
std::optional<std::string_view> LineAt(std::string_view head, size_t from) {
  // A start at the very end of the head finds no LF, so callers may step past the last line
  // without a check of their own.
  const size_t lf = head.find('\n', from);
  if (lf == std::string_view::npos) return std::nullopt;
  return head.substr(from, lf - from);
}

/// How the lines of the start rule in a head end.
struct LineEnds {
  /// Of the start rule's three lines, those that end in CR LF.
  int with_cr = 0;
  /// The first of them that ends in LF alone (1 to 3), 0 for none.
  int first_lf_only = 0;
};

// Counts over the first three lines without judging what they say, and stops early at a line that
// has no LF yet.
LineEnds HeadLineEnds(std::string_view head) {
  LineEnds ends;
  size_t at = 0;
  for (int line = 1; line <= 3; ++line) {
    const std::optional<std::string_view> text = LineAt(head, at);
    if (!text) break;
    if (text->ends_with('\r')) {
      ++ends.with_cr;
    } else if (ends.first_lf_only == 0) {
      ends.first_lf_only = line;
    }
    // The size includes a CR but not the LF, hence the one more: "#" with CR LF has size 2 and
    // moves on by 3.
    at += text->size() + 1;
  }
  return ends;
}

// The parts may hold file names, so they pass through Printable; who is written as it is.
void Say(common::Writer& err, std::string_view who, std::initializer_list<std::string_view> parts) {
  err.Write(who);
  err.Write(": ");
  for (std::string_view part : parts) err.WriteVerbatim(common::Printable(part));
  err.Write("\n");
}

/// The first bytes of `input`: up to the end of the third line and five
/// bytes more, or up to kMaxHeadLength bytes.
std::string ReadHead(common::Reader& input) {
  std::string head;
  int line_ends = 0;
  // Begins as the upper limit, so input without line ends is not read to its end just to be
  // refused.
  size_t wanted = kMaxHeadLength;
  while (head.size() < wanted) {
    const int c = input.Get();
    if (c == common::kEndOfInput) break;
    head.push_back(static_cast<char>(c));
    // If the third LF is byte 20, wanted becomes 20 plus the length of kRuleTwo, just enough for
    // JudgeHead to tell whether rule 2 follows. The count equals three only once, so the goal is
    // set once.
    if (c == '\n' && ++line_ends == 3) wanted = head.size() + kRuleTwo.size();
  }
  return head;
}

void WriteHelp(common::Writer& out, const std::string& classes) {
  out.Write(
      "Aufruf: grammatik wortklassen IN OUT [KLASSEN]\n"
      "\n"
      "Setzt die acht Regeln der Wortklassen (Nummern 2 bis 9) in die\n"
      "uebersetzte Grammatik IN, wie umsetzen sie schreibt: nach der Startregel\n"
      "SATZ und vor die erste Regel der Quelle, die so an Stelle 10 kommt.\n"
      "Schreibt OUT; IN und OUT duerfen dieselbe Datei sein. Die Namen werden\n"
      "wie unter DOS gesucht, ohne Ruecksicht auf Gross- und Kleinschreibung.\n"
      "\n"
      "Ohne KLASSEN die Wortklassen der Installation:\n  ");
  out.WriteVerbatim(classes);
  out.Write(
      "\n"
      "\n"
      "Optionen:\n"
      "  -h, --help   diese Hilfe\n"
      "\n"
      "Ende: 0 geschrieben, 1 wenn IN nicht mit der Startregel SATZ beginnt,\n"
      "nur LF als Zeilenende hat oder die Wortklassen schon enthaelt,\n"
      "2 bei falschem Aufruf oder wenn eine Datei nicht gelesen oder\n"
      "geschrieben werden kann.\n");
}

}  // namespace

// Goes line by line and returns at the first line that does not fit, so a later fault does not
// show in the result.
GrammarHead JudgeHead(std::string_view head, size_t* start_rule_length) {
  const std::optional<std::string_view> first = LineAt(head, 0);
  // A head without any LF ends here too, even if it begins like a start rule.
  if (!first || !first->starts_with(kStartLine)) return GrammarHead::kNoStartRule;
  if (!first->ends_with('\r')) return GrammarHead::kLfOnly;
  size_t at = first->size() + 1;
  // The expected lines are given without their CR. For "#", a line "#" with CR passes, a bare "#"
  // is kLfOnly, and "# " with CR is kNoStartRule.
  for (std::string_view wanted : {std::string_view("#"), std::string_view()}) {
    const std::optional<std::string_view> line = LineAt(head, at);
    if (!line) return GrammarHead::kNoStartRule;
    if (*line == wanted) return GrammarHead::kLfOnly;
    if (line->size() != wanted.size() + 1 || !line->starts_with(wanted) || !line->ends_with('\r'))
      return GrammarHead::kNoStartRule;
    at += line->size() + 1;
  }
  // Reached only when all three lines have passed, so on other results the caller's variable keeps
  // its value.
  if (start_rule_length != nullptr) *start_rule_length = at;
  // The offset is at most the size of the head, so substr cannot throw. A grammar that ends right
  // after the start rule is kReady.
  return head.substr(at).starts_with(kRuleTwo) ? GrammarHead::kHasWordClasses : GrammarHead::kReady;
}

std::optional<std::string> LoadWordClasses(common::FileSystem& fs, const std::string& classes, std::string_view who,
                                           common::Writer& err, bool utf8, int* status) {
  std::string class_rules;
  {
    common::Result<common::Reader> file = fs.OpenRead(fs.Resolve(classes));
    if (!file) {
      Say(err, who, {"die Wortklassen ", classes, " koennen nicht gelesen werden: ", std::strerror(file.error())});
      *status = kExitTrouble;
      return std::nullopt;
    }
    class_rules = file->ReadRest();
    file->Close();
  }
  // The fault holds an offset into the whole text, from which PlaceIn works out line and column
  // for the message.
  if (const std::optional<ClassesFault> fault = CheckWordClasses(class_rules)) {
    const TextPlace place = PlaceIn(class_rules, fault->offset);
    err.Write(who);
    err.Write(": ");
    err.WriteVerbatim(common::Printable(classes));
    err.Write(":" + std::to_string(place.line) + ":" + std::to_string(place.column) + ": ");
    // The message is in code page 437, so it is converted only for a UTF-8 error output.
    err.Write(utf8 ? common::Cp437ToUtf8(fault->message) : fault->message);
    err.Write("\n");
    *status = kExitFaults;
    return std::nullopt;
  }
  return class_rules;
}

std::optional<size_t> WhereClassesGo(std::string_view head, const std::string& in, std::string_view who,
                                     common::Writer& err) {
  size_t start_rule_length = 0;
  switch (JudgeHead(head, &start_rule_length)) {
    case GrammarHead::kReady:
      return start_rule_length;
    case GrammarHead::kNoStartRule:
      Say(err, who, {in, " beginnt nicht mit der Startregel SATZ, wie umsetzen sie schreibt"});
      break;
    case GrammarHead::kLfOnly: {
      // The command adds the CR only where it is missing: lines that have
      // it already would otherwise end in CR CR LF.
      constexpr std::string_view kConvert = "; eine uebersetzte Grammatik hat CR LF: umwandeln mit sed 's/\\r*$/\\r/'";
      const LineEnds ends = HeadLineEnds(head);
      if (ends.with_cr == 0) {
        Say(err, who, {"die Zeilen von ", in, " enden nur mit LF", kConvert});
      } else {
        Say(err, who, {"die Zeile ", std::to_string(ends.first_lf_only), " von ", in, " endet nur mit LF", kConvert});
      }
      break;
    }
    case GrammarHead::kHasWordClasses:
      Say(err, who, {in, " enthaelt schon eine Regel 2: die Wortklassen sind schon eingefuegt"});
      break;
  }
  return std::nullopt;
}

int InsertWordClasses(common::FileSystem& fs, const std::string& in, const std::string& out,
                      const std::string& classes, std::string_view who, common::Writer& err, bool utf8) {
  // The word classes are checked before anything else is looked at.
  int status = kExitClean;
  const std::optional<std::string> class_rules = LoadWordClasses(fs, classes, who, err, utf8, &status);
  if (!class_rules) return status;
  const std::string in_path = fs.Resolve(in);
  const std::string out_path = fs.Resolve(out);
  // Taken before the grammar is read: a run that replaces the output
  // meanwhile would otherwise lose its update, or this one.
  const common::TargetLock lock = fs.LockTarget(out_path);
  common::Result<common::Reader> input = fs.OpenRead(in_path);
  if (!input) {
    Say(err, who, {in, " kann nicht gelesen werden: ", std::strerror(input.error())});
    return kExitTrouble;
  }

  const std::string head = ReadHead(*input);
  const std::optional<size_t> start_rule_length = WhereClassesGo(head, in, who, err);
  // Returns before BeginReplace, so a grammar that is refused leaves an existing output as it was.
  if (!start_rule_length) return kExitFaults;

  common::Result<common::Replacement> output = fs.BeginReplace(out_path);
  if (!output) {
    Say(err, who, {out, " kann nicht geschrieben werden: ", WhyNotReplaced(output.error())});
    return kExitTrouble;
  }
  common::Writer& writer = output->writer();
  const std::string_view text = head;
  // The head is cut at the end of the start rule, and the class rules go between the two pieces.
  writer.Write(text.substr(0, *start_rule_length));
  writer.Write(*class_rules);
  // ReadHead has already taken these bytes from the input. Without this write the first source
  // rule would lose its beginning.
  writer.Write(text.substr(*start_rule_length));
  // Each span is consumed only after it has been written; an empty one means the end of the input.
  for (std::string_view span = input->Available(); !span.empty(); span = input->Available()) {
    writer.Write(span);
    input->Consume(span.size());
  }
  input->Close();
  // Finish comes before PutInPlace, so that the new file is complete before it replaces the old
  // one.
  fs.Finish(*output);
  if (const int error = fs.PutInPlace(*output); error != 0) {
    Say(err, who, {out, " kann nicht ersetzt werden: ", std::strerror(error)});
    return kExitTrouble;
  }
  return kExitClean;
}

int RunWortklassen(Context& c, std::vector<std::string>& args) {
  const int argc = static_cast<int>(args.size());
  static const option kOptions[] = {
      {"help", no_argument, nullptr, 'h'},
      {nullptr, 0, nullptr, 0},
  };
  // Looked up before the options are read, because the help text shows this path.
  const std::string installed = FindDataFile(c.fs, c.program_path, kWordClassesFile);
  // The callback ignores which option it gets, since help is the only one in the table.
  const std::optional<int> stop = ReadOptions(c, kCommand, args, "h", kOptions, [&](int, const char*) {
    WriteHelp(c.out, installed);
    return std::optional<int>(kExitClean);
  });
  if (stop) return *stop;
  // optind is the index of the first operand, with args[0] counted. For "wortklassen A B" it is 1,
  // so count is 3 - 1 = 2 and the installed classes are used.
  const int count = argc - optind;
  if (count < 2) return UsageError(c, kCommand, count == 0 ? "IN und OUT fehlen" : "OUT fehlt");
  if (count > 3) return UsageError(c, kCommand, "zu viele Angaben: IN OUT [KLASSEN]");
  const size_t first = static_cast<size_t>(optind);
  const auto arg = [&](size_t i) -> const std::string& { return args[first + i]; };
  return InsertWordClasses(c.fs, arg(0), arg(1), count == 3 ? arg(2) : installed, kCommand, c.err, c.err_utf8);
}

}  // namespace grammatik
