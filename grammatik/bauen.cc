// SPDX-License-Identifier: MIT
#include "grammatik/bauen.h"

#include <getopt.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "common/base_name.h"
#include "common/charset.h"
#include "common/console.h"
#include "common/filesystem.h"
#include "common/printable.h"
#include "common/reader.h"
#include "common/writer.h"
#include "grammatik/check.h"
#include "grammatik/data_files.h"
#include "grammatik/in_memory_build.h"
#include "grammatik/pruefen.h"
#include "grammatik/report.h"
#include "grammatik/wortklassen.h"
#include "syllables/driver.h"
#include "syllables/findings.h"
#include "syllables/in_memory.h"
#include "syllables/messages.h"
#include "syllables/rule_graph.h"
#include "translator/driver.h"
#include "translator/hints.h"
#include "translator/kinds.h"
#include "translator/rule_table.h"
#include "translator/walk.h"

namespace grammatik {
namespace {

// What a step writes on its console, kept for the check of its messages
// before it is shown.
class CapturedConsole : public common::WriterSink {
 public:
  explicit CapturedConsole(std::shared_ptr<std::string> text) : text_(std::move(text)) {}
  size_t Write(const char* data, size_t size) override {
    text_->append(data, size);
    return size;
  }

 private:
  std::shared_ptr<std::string> text_;
};

// A writer into `*text`.
common::Writer CaptureInto(std::shared_ptr<std::string> text, const char* name) {
  return common::Writer::ToSink(std::make_unique<CapturedConsole>(std::move(text)), name);
}

constexpr char kCommand[] = "grammatik bauen";
/// The rules in front of the source's first rule once the word classes
/// are in: SATZ and the eight classes.
constexpr int kRulesBeforeSource = 9;

void WriteHelp(common::Writer& out) {
  out.Write(
      "Aufruf: grammatik bauen [OPTIONEN] NAME\n"
      "\n"
      "Baut aus NAME.BGR die Grammatik NAME.GRA mit Silbenzahlen, in einem\n"
      "Lauf: prueft die Wortklassen wie grammatik wortklassen und NAME.BGR wie\n"
      "grammatik pruefen und hoert bei einem Fehler auf; dann uebersetzt es wie\n"
      "umsetzen NAME, setzt die Wortklassen ein wie grammatik wortklassen\n"
      "NAME.GRA NAME.GRA und zaehlt die Silben wie silben NAME, im Speicher.\n"
      "Erst wenn alle drei ohne Meldung durchgehen, ersetzt es NAME.BAK (die\n"
      "Grammatik mit den Wortklassen, ungezaehlt) und NAME.GRA. Zeigt, was die\n"
      "Schritte zeigen, und zuletzt eine Zeile mit Regeln, Alternativen und\n"
      "den Silbenzahlen von SATZ.\n"
      "\n"
      "Optionen:\n"
      "  -Wno-KATEGORIE         die Meldungen dieser Kategorie weglassen\n"
      "  -Werror                Warnungen und Hinweise als Fehler zaehlen\n"
      "  --format=text|json     die Meldungen der Pruefung (siehe pruefen)\n"
      "  --wortklassen=KLASSEN  diese Wortklassen statt der installierten\n"
      "  -h, --help             diese Hilfe\n"
      "\n"
      "Ende: 0 gebaut, 1 bei einem Fehler der Pruefung oder einer Meldung\n"
      "eines Schritts (mit -Werror auch bei Warnungen und Hinweisen),\n"
      "2 bei falschem Aufruf oder wenn eine Datei nicht gelesen oder\n"
      "geschrieben werden kann.\n");
}

/// Shows a step's console text on standard output as the program would:
/// code page 437, converted for a UTF-8 terminal, except the base name
/// on the banner line, which came from the command line and is shown as
/// it came.
void ShowConsole(Context& c, std::string_view text, std::string_view base) {
  const auto show = [&](std::string_view part) {
    if (c.out_utf8) {
      c.out.Write(common::Cp437ToUtf8(part));
    } else {
      c.out.Write(part);
    }
  };
  const size_t line_end = std::min(text.find('\n'), text.size());
  size_t at = 0;
  while (!base.empty()) {
    const size_t found = text.substr(0, line_end).find(base, at);
    if (found == std::string_view::npos) break;
    show(text.substr(at, found - at));
    c.out.WriteVerbatim(base);
    at = found + base.size();
  }
  show(text.substr(at));
  c.out.Flush();
}

void ShowHints(Context& c, const std::vector<std::string>& hints) {
  for (const std::string& line : hints) {
    c.err.Write(line);
    c.err.Write("\n");
  }
  c.err.Flush();
}

/// The summary of the built grammar, counted as `count`: its rules and
/// alternatives after the word classes, and SATZ's bounds.
void WriteSummary(Context& c, const syllables::GrammarCount& count, const std::string& shown_name) {
  const syllables::RuleGraph& graph = count.counted.graph;
  const int rules = syllables::RuleCount(graph);
  int64_t alternatives = 0;
  for (int k = kRulesBeforeSource + 1; k <= rules; ++k)
    alternatives += syllables::EndAlternative(graph, k) - syllables::FirstAlternative(graph, k);
  c.out.WriteVerbatim(shown_name);
  c.out.Write(": ");
  const int source_rules = std::max(rules - kRulesBeforeSource, 0);
  c.out.WriteNumber(source_rules);
  c.out.Write(source_rules == 1 ? " Regel, " : " Regeln, ");
  c.out.WriteNumber(alternatives);
  c.out.Write(alternatives == 1 ? " Alternative, SATZ mit " : " Alternativen, SATZ mit ");
  if (const std::optional<syllables::StartBounds> satz = count.satz) {
    c.out.WriteNumber(satz->least);
    c.out.Write(" bis ");
    c.out.WriteNumber(satz->greatest);
    c.out.Write(" Silben");
    switch (satz->greatest_kind) {
      case syllables::GreatestKind::kCounted:
        break;
      case syllables::GreatestKind::kSaturated:
        c.out.Write(" (32767: gekappt, es k\x94nnen mehr sein)");
        break;
      case syllables::GreatestKind::kUnbounded:
        c.out.Write(" (");
        c.out.WriteNumber(satz->greatest);
        c.out.Write(": ohne Grenze)");
        break;
    }
  } else {
    c.out.Write("? Silben");
  }
  c.out.Write("\n");
  c.out.Flush();
}

/// How many messages each step gave.
struct StepReport {
  /// umsetzen's diagnostics, its hint included.
  uint64_t umsetzen = 0;
  /// silben's console findings.
  uint64_t silben = 0;
  /// The hints of both steps.
  uint64_t hints = 0;
};

/// umsetzen's hint on the source `name` as a diagnostic of its kind.
common::Diagnostic translator_hint(const std::string& name) {
  common::DiagnosticList list;
  translator::Report(list, translator::Kind::kUtf8Hint, {0, 0}, {name});
  return list.diagnostics.front();
}

/// Writes `diagnostics` about the file that `file` reads, named
/// `file_name`, as JSON objects, one a line, with their kinds' severities.
void RenderJson(const common::Reader& file, const std::string& file_name,
                const std::vector<common::Diagnostic>& diagnostics, common::Writer& err) {
  JsonRenderer renderer(file, file_name, err);
  for (const common::Diagnostic& d : diagnostics) renderer.Render(d, d.severity());
  err.Flush();
}

/// One message of bauen itself (`text`, UTF-8) as a JSON object.
void WriteJsonMessage(Context& c, std::string_view text) {
  nlohmann::json object;
  object["version"] = kJsonVersion;
  object["id"] = "bauen-meldung";
  object["severity"] = "error";
  object["message"] = std::string(text);
  c.err.Write(object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  c.err.Write("\n");
  c.err.Flush();
}

/// A line of the file layer (`notice`) as a JSON object of its kind, the
/// program's name in front of its text left out as in bauen's own objects.
void WriteJsonNotice(Context& c, const common::FileNotice& notice) {
  nlohmann::json object;
  object["version"] = kJsonVersion;
  switch (notice.kind) {
    case common::FileNotice::Kind::kWaitsForOtherRun:
      object["id"] = "wartet-auf-anderen-lauf";
      object["severity"] = "note";
      break;
    case common::FileNotice::Kind::kFolderNotSynced:
      object["id"] = "ordner-nicht-gesichert";
      object["severity"] = "warning";
      break;
  }
  object["file"] = notice.target;
  std::string_view message = notice.line;
  if (const size_t colon = message.find(": "); colon != std::string_view::npos) message.remove_prefix(colon + 2);
  object["message"] = std::string(message);
  c.err.Write(object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  c.err.Write("\n");
  c.err.Flush();
}

/// Shows the file layer's notices as JSON objects while it lives, and
/// leaves them to the file layer again after.
class JsonNotices {
 public:
  JsonNotices(Context& c, bool json) : c_(c), json_(json) {
    if (json_) c_.fs.ShowNoticesWith([&c](const common::FileNotice& notice) { WriteJsonNotice(c, notice); });
  }
  ~JsonNotices() {
    if (json_) c_.fs.ShowNoticesWith(nullptr);
  }
  JsonNotices(const JsonNotices&) = delete;
  JsonNotices& operator=(const JsonNotices&) = delete;

 private:
  Context& c_;
  bool json_;
};

/// The closing object of a run under --format=json: whether the grammar
/// was built, the exit status, the steps' counts of messages and, once
/// silben has counted, the grammar's rules, alternatives and SATZ's bounds.
void WriteJsonSummary(Context& c, const std::string& grammar, int status, const StepReport& steps,
                      const syllables::GrammarCount* count) {
  nlohmann::json object;
  object["version"] = kJsonVersion;
  object["id"] = "bauen-ergebnis";
  object["file"] = grammar;
  object["built"] = status == kExitClean;
  object["status"] = status;
  object["umsetzen"] = steps.umsetzen;
  object["silben"] = steps.silben;
  object["hints"] = steps.hints;
  if (count != nullptr) {
    const syllables::RuleGraph& graph = count->counted.graph;
    const int rules = syllables::RuleCount(graph);
    int64_t alternatives = 0;
    for (int k = kRulesBeforeSource + 1; k <= rules; ++k)
      alternatives += syllables::EndAlternative(graph, k) - syllables::FirstAlternative(graph, k);
    object["rules"] = std::max(rules - kRulesBeforeSource, 0);
    object["alternatives"] = alternatives;
    if (count->satz) {
      object["least"] = count->satz->least;
      object["greatest"] = count->satz->greatest;
      switch (count->satz->greatest_kind) {
        case syllables::GreatestKind::kCounted: object["greatest_kind"] = "counted"; break;
        case syllables::GreatestKind::kSaturated: object["greatest_kind"] = "saturated"; break;
        case syllables::GreatestKind::kUnbounded: object["greatest_kind"] = "unbounded"; break;
      }
    }
  }
  c.err.Write(object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  c.err.Write("\n");
  c.err.Flush();
}

}  // namespace

int RunBauen(Context& c, std::vector<std::string>& args) {
  const int argc = static_cast<int>(args.size());
  static const option kOptions[] = {
      {"help", no_argument, nullptr, 'h'},
      {"format", required_argument, nullptr, 'f'},
      {"wortklassen", required_argument, nullptr, 'k'},
      {nullptr, 0, nullptr, 0},
  };
  ReportOptions options;
  options.utf8 = c.err_utf8;
  std::string classes;
  const std::optional<int> stop = ReadOptions(c, kCommand, args, "hW:", kOptions, [&](int opt, const char* value) {
    int status = kExitClean;
    if (opt == 'k') classes = value;
    else if (opt == 'h') WriteHelp(c.out);
    else if (!TakeCheckOption(c, kCommand, opt, value, options, status)) return std::optional<int>(status);
    return opt == 'h' ? std::optional<int>(kExitClean) : std::nullopt;
  });
  if (stop) return *stop;
  if (argc - optind != 1)
    return UsageError(c, kCommand, argc == optind ? "NAME fehlt (ohne .BGR)" : "nur ein NAME, ohne .BGR");
  const std::string& name = args[static_cast<size_t>(optind)];
  // The programs take their command line as DOS splits it: a name with a
  // blank or a control byte would be two words, or none, for them.
  const auto separates = [](char ch) { return static_cast<unsigned char>(ch) <= ' '; };
  const bool one_word = !name.empty() && std::none_of(name.begin(), name.end(), separates);
  if (!one_word) return UsageError(c, kCommand, "NAME ohne Leerzeichen und Steuerzeichen, ohne .BGR");
  // Beyond umsetzen's length, silben would form another name: the steps by
  // hand would count another file.
  if (name.size() > translator::kMaxBaseNameLength)
    return UsageError(c, kCommand, "NAME mit hoechstens 130 Zeichen");
  if (classes.empty()) classes = FindDataFile(c.fs, c.program_path, kWordClassesFile);

  const std::string base = common::BaseNameOf(name, translator::kMaxBaseNameLength);
  const std::string silben_base = common::BaseNameOf(name, syllables::kMaxBaseNameLength);

  // What bauen says itself goes to standard error as a line after its name,
  // or under --format=json as an object of its own; the run ends with an
  // object that sums it up. What the steps report, as kinds: shown on the
  // console as the programs show them, and as JSON objects of their kinds
  // under --format=json.
  const bool json = options.format == Format::kJson;
  const JsonNotices notices(c, json);
  StepReport steps;
  const auto finish = [&](int status, const syllables::GrammarCount* count) {
    if (json) WriteJsonSummary(c, base + ".GRA", status, steps, count);
    return status;
  };
  const auto fault = [&](std::string_view what, int status) {
    if (json) {
      WriteJsonMessage(c, what);
    } else {
      c.err.Write(kCommand);
      c.err.Write(": ");
      c.err.WriteVerbatim(common::Printable(what));
      c.err.Write("\n");
      c.err.Flush();
    }
    return status;
  };
  const auto file_fault = [&](const std::string& file, std::string_view what, int error) {
    std::string message = file;
    message += what;
    if (error != 0) message += ": " + WhyNotReplaced(error);
    return fault(message + "; nichts gebaut", kExitTrouble);
  };
  // The messages of the word-class step, written after "grammatik bauen: "
  // in text; under JSON, each line an object.
  const auto classes_step = [&](const std::function<bool(common::Writer& err, bool utf8)>& step) {
    if (!json) return step(c.err, c.err_utf8);
    auto text = std::make_shared<std::string>();
    common::Writer captured = CaptureInto(text, "Standardfehlerausgabe");
    const bool done = step(captured, true);
    captured.Close();
    const std::string prefix = std::string(kCommand) + ": ";
    for (std::string_view rest = *text; !rest.empty();) {
      const size_t lf = std::min(rest.find('\n'), rest.size());
      std::string_view line = rest.substr(0, lf);
      if (line.starts_with(prefix)) line.remove_prefix(prefix.size());
      WriteJsonMessage(c, line);
      rest.remove_prefix(std::min(lf + 1, rest.size()));
    }
    return done;
  };

  // The word classes are checked before anything else, so that a build
  // that cannot end well leaves every file as it was.
  int classes_status = kExitClean;
  std::optional<std::string> class_rules;
  if (!classes_step([&](common::Writer& err, bool utf8) {
        class_rules = LoadWordClasses(c.fs, classes, kCommand, err, utf8, &classes_status);
        return class_rules.has_value();
      })) {
    c.err.Flush();
    return finish(classes_status, nullptr);
  }

  // The names as each program forms them; each is looked up once. The one
  // lock of the runs that replace the grammar is held from before the
  // source is read until both files are in place.
  const std::string source_path = c.fs.Resolve(base + ".BGR");
  const std::string grammar_path = c.fs.Resolve(base + ".GRA");
  const std::string backup_path = c.fs.Resolve(base + ".BAK");
  const common::TargetLock lock = c.fs.LockTarget(grammar_path);

  common::FileInfo source_info;
  std::optional<common::Reader> source = c.fs.OpenRead(source_path, &source_info).Take();
  if (!source) return finish(fault(base + ".BGR kann nicht gelesen werden", kExitTrouble), nullptr);

  // The check, whose reading of the rule names is umsetzen's first pass.
  // Without an error of the first pass's kinds silenced, the first pass
  // has nothing to say once the check has found no error, and its table is
  // taken as it is: umsetzen's second pass then writes in the check's own
  // walk of the source, into memory. Nothing is written to a file before
  // the end, so a check that fails leaves only that memory behind.
  const common::DiagnosticFilter& filter = options.filter;
  const bool first_pass_quiet = !filter.Silenced(CategoryName(Category::kZuLang)) &&
                                !filter.Silenced(CategoryName(Category::kBedingung)) &&
                                !filter.Silenced(CategoryName(Category::kRegelzahl));
  auto rules = std::make_unique<translator::RuleTable>();
  InMemoryBuild build;
  std::optional<translator::JoinedTranslation> joined;
  if (first_pass_quiet) {
    ReserveGrammar(build, *source, *class_rules);
    joined.emplace(build.grammar, *rules);
  }
  uint64_t check_errors = 0;
  {
    Reporter reporter(*source, source_path, options, c.err);
    CheckGrammar(*source, source_path, *rules, reporter, joined ? &joined->handler() : nullptr);
    check_errors = reporter.errors();
  }
  c.err.Flush();
  if (check_errors > 0) return finish(fault(base + ".BGR hat Fehler; nichts gebaut", kExitFaults), nullptr);

  // The files as the programs refuse them: a grammar that is the source
  // itself (umsetzen), a backup that is the grammar itself (silben).
  const common::Result<common::FileInfo> old_grammar = c.fs.Inspect(grammar_path);
  if (old_grammar && common::SameFile(*old_grammar, source_info))
    return finish(file_fault(base + ".GRA", " ist dieselbe Datei wie " + base + ".BGR", 0), nullptr);
  if (const common::Result<common::FileInfo> old_backup = c.fs.Inspect(backup_path);
      old_grammar && old_backup && common::SameFile(*old_grammar, *old_backup))
    return finish(file_fault(base + ".BAK", " ist dieselbe Datei wie " + base + ".GRA", 0), nullptr);

  // umsetzen NAME (finished after the check's walk, or its own passes when
  // the first pass may have something to say), the word classes and silben
  // NAME, in memory.
  BuildInput input;
  input.word = name;
  input.source = &*source;
  input.class_rules = *class_rules;
  input.grammar_name = base + ".GRA";
  input.who = kCommand;
  input.joined = joined ? &*joined : nullptr;
  // The status of a run that a step stopped.
  int stopped = kExitClean;
  BuildStops stops;
  stops.after_translation = [&](const InMemoryBuild& build) {
    common::DiagnosticList findings = build.translation_findings;
    std::optional<common::Reader> start = source->PartFrom(0);
    const std::vector<std::string> hints =
        start ? translator::SourceHints(base + ".BGR", translator::FirstSpan(*start)) : std::vector<std::string>{};
    if (!hints.empty()) findings.Report(translator_hint(base + ".BGR"));
    ShowConsole(c, build.translation_console, base);
    steps.umsetzen = findings.diagnostics.size();
    steps.hints += hints.size();
    if (json) {
      RenderJson(*source, source_path, findings.diagnostics, c.err);
    } else {
      ShowHints(c, hints);
    }
    if (steps.umsetzen <= hints.size()) return true;
    stopped = finish(
        fault("umsetzen hat mehr gemeldet als seine Kopfzeile und die Zahl der Regeln; nichts gebaut", kExitFaults),
        nullptr);
    return false;
  };
  stops.judge_classes = [&](const std::function<bool(common::Writer&)>& judge) {
    if (classes_step([&](common::Writer& err, bool) { return judge(err); })) return true;
    stopped = finish(fault("nichts gebaut", kExitFaults), nullptr);
    return false;
  };
  if (!BuildInMemory(input, stops, build)) return stopped;
  source->Close();
  joined.reset();
  rules.reset();
  const std::string& grammar = build.grammar;
  const syllables::GrammarCount& count = *build.count;

  // What silben said.
  {
    auto text = std::make_shared<std::string>();
    common::Writer console = CaptureInto(text, "Standardausgabe");
    syllables::StartRun({name}, console);
    console.EndLine();
    console.Write(syllables::ConsoleText(count.findings));
    console.Close();
    ShowConsole(c, *text, silben_base);
    std::vector<common::Diagnostic> findings;
    for (const syllables::Finding& f : count.findings) {
      if (syllables::KindInfo(f.kind).channel == syllables::Channel::kHints) ++steps.hints;
      else ++steps.silben;
      findings.push_back(syllables::AsDiagnostic(f, grammar_path));
    }
    if (json) {
      RenderJson(common::Reader::FromBytes(grammar, "<Dokument>"), base + ".GRA", findings, c.err);
    } else {
      ShowHints(c, syllables::HintLines(count.findings, grammar_path));
    }
    if (steps.silben > 0)
      return finish(fault("silben hat mehr gemeldet als seine Kopfzeile; nichts gebaut", kExitFaults), &count);
  }
  if (options.filter.warnings_are_errors && steps.hints > 0)
    return finish(fault("mit -Werror zaehlen die Hinweise oben als Fehler; nichts gebaut", kExitFaults), &count);

  // NAME.BAK, the grammar with its word classes as silben found it, and
  // NAME.GRA, the counted grammar: both written and synced, then put in
  // place, the backup first, as silben does.
  // The old backup goes, as silben's new backup replaces it: only the
  // folder decides, not whether the old one may be written. The new one
  // gets the grammar's bits and owner, as the grammar that silben keeps
  // has them: a grammar of mode 0600 gets no backup that others may read.
  common::Result<common::Replacement> backup =
      c.fs.BeginReplace(backup_path, common::OldFile::kKept, grammar_path);
  if (!backup) return finish(file_fault(base + ".BAK", " kann nicht geschrieben werden", backup.error()), &count);
  backup->writer().Write(grammar);
  c.fs.Finish(*backup);
  common::Result<common::Replacement> counted = c.fs.BeginReplace(grammar_path);
  if (!counted) return finish(file_fault(base + ".GRA", " kann nicht geschrieben werden", counted.error()), &count);
  syllables::WriteCountedGrammar(grammar, count, counted->writer());
  c.fs.Finish(*counted);
  if (const int error = c.fs.PutInPlace(*backup); error != 0)
    return finish(file_fault(base + ".BAK", " kann nicht ersetzt werden", error), &count);
  if (const int error = c.fs.PutInPlace(*counted); error != 0)
    return finish(file_fault(base + ".GRA", " kann nicht ersetzt werden", error), &count);

  WriteSummary(c, count, base + ".GRA");
  return finish(kExitClean, &count);
}

}  // namespace grammatik
