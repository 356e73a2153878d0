// SPDX-License-Identifier: MIT
#include "grammatik/bauen.h"

#include <getopt.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "common/base_name.h"
#include "common/charset.h"
#include "common/console.h"
#include "common/reader.h"
#include "common/writer.h"
#include "grammatik/data_files.h"
#include "grammatik/pruefen.h"
#include "grammatik/report.h"
#include "grammatik/wortklassen.h"
#include "syllables/driver.h"
#include "syllables/loader.h"
#include "syllables/number.h"
#include "syllables/rule_graph.h"
#include "translator/driver.h"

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
      "Lauf: prueft NAME.BGR wie grammatik pruefen und hoert bei einem Fehler\n"
      "auf; dann uebersetzt es wie umsetzen NAME, setzt die Wortklassen ein wie\n"
      "grammatik wortklassen NAME.GRA NAME.GRA und zaehlt die Silben wie\n"
      "silben NAME (die vorige NAME.GRA bleibt als NAME.BAK). Zeigt, was die\n"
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
      "2 bei falschem Aufruf oder wenn NAME.BGR nicht gelesen werden kann.\n");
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

/// The summary of the built grammar at `path`: its rules and alternatives
/// after the word classes, and SATZ's bounds.
void WriteSummary(Context& c, const std::string& path, const std::string& shown_name) {
  std::optional<common::Reader> head = c.fs.OpenRead(path).Take();
  std::optional<common::Reader> file = c.fs.OpenRead(path).Take();
  if (!head || !file) return;
  // The first line is SATZ as umsetzen writes it: "   1 SATZ 10 : MIN MAX ...".
  std::string first_line;
  for (int ch = head->Get(); ch != common::kEndOfInput && ch != '\n' && first_line.size() < kMaxHeadLength;
       ch = head->Get())
    first_line.push_back(static_cast<char>(ch));
  head->Close();
  std::vector<std::string_view> tokens;
  const std::string_view line = first_line;
  for (size_t at = 0; at < line.size();) {
    const size_t start = line.find_first_not_of(" \r", at);
    if (start == std::string_view::npos) break;
    const size_t end = std::min(line.find_first_of(" \r", start), line.size());
    tokens.push_back(line.substr(start, end - start));
    at = end;
  }
  auto ignored = std::make_shared<std::string>();
  common::Writer quiet = CaptureInto(ignored, "silben");
  const syllables::RuleGraph graph = syllables::ReadGrammar(*file, quiet);
  file->Close();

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
  std::optional<int16_t> least, greatest;
  if (tokens.size() >= 6 && tokens[3] == ":") {
    least = syllables::ReadNumber(tokens[4]);
    greatest = syllables::ReadNumber(tokens[5]);
  }
  if (least && greatest) {
    c.out.WriteNumber(*least);
    c.out.Write(" bis ");
    c.out.WriteNumber(*greatest);
    c.out.Write(" Silben");
    if (*greatest == syllables::kUnboundedCount) c.out.Write(" (1000: ohne Grenze)");
  } else {
    c.out.Write("? Silben");
  }
  c.out.Write("\n");
}

/// The rule count of umsetzen's console text when it is only the banner
/// and the count line for `base`; nullopt otherwise.
std::optional<int64_t> UmsetzenRuleCount(std::string_view text, std::string_view base) {
  const std::string prefix = "Umsetzen         : " + std::string(base) + ".BGR  -->  " + std::string(base) + ".GRA  (";
  constexpr std::string_view kSuffix = ") Regeln\r\n";
  if (!text.starts_with(prefix) || !text.ends_with(kSuffix)) return std::nullopt;
  const std::string_view digits = text.substr(prefix.size(), text.size() - prefix.size() - kSuffix.size());
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  int64_t count = 0;
  for (char ch : digits) {
    if (ch < '0' || ch > '9') return std::nullopt;
    count = count * 10 + (ch - '0');
  }
  return count;
}

}  // namespace

int RunBauen(Context& c, std::vector<std::string>& args) {
  std::vector<char*> argv = ArgvOf(args);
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
  RestartOptions();
  for (int opt; (opt = getopt_long(argc, argv.data(), "+hW:", kOptions, nullptr)) != -1;) {
    switch (opt) {
      case 'h':
        WriteHelp(c.out);
        return kExitClean;
      case 'W':
      case 'f': {
        int status = kExitClean;
        if (!TakeCheckOption(c, kCommand, opt, optarg, options, status)) return status;
        break;
      }
      case 'k':
        classes = optarg;
        break;
      default:
        return OptionUsageError(c, kCommand, args);
    }
  }
  if (argc - optind != 1)
    return CommandUsageError(c, kCommand, argc == optind ? "NAME fehlt (ohne .BGR)" : "nur ein NAME, ohne .BGR");
  const std::string& name = args[static_cast<size_t>(optind)];
  // The programs take their command line as DOS splits it: a name with a
  // blank or a control byte would be two words, or none, for them.
  const auto separates = [](char ch) { return static_cast<unsigned char>(ch) <= ' '; };
  const bool one_word = !name.empty() && std::none_of(name.begin(), name.end(), separates);
  if (!one_word) return CommandUsageError(c, kCommand, "NAME ohne Leerzeichen und Steuerzeichen, ohne .BGR");
  if (classes.empty()) classes = FindDataFile(c.fs, c.program_path, kWordClassesFile);

  // The names as each program forms them.
  const std::string base = common::BaseNameOf(name, translator::kMaxBaseNameLength);
  const std::string silben_base = common::BaseNameOf(name, syllables::kMaxBaseNameLength);
  const bool strict = options.warnings_are_errors;
  bool noted = false;

  // The word classes are checked before anything else, so that a build
  // that cannot end well leaves every file as it was.
  int classes_status = kExitClean;
  if (!LoadWordClasses(c.fs, classes, kCommand, c.err, c.err_utf8, &classes_status)) {
    c.err.Flush();
    return classes_status;
  }

  const int checked = CheckSource(c, kCommand, base, options);
  c.err.Flush();
  if (checked == kExitTrouble) return kExitTrouble;
  if (checked != kExitClean) {
    c.err.Write(kCommand);
    c.err.Write(": ");
    c.err.WriteVerbatim(base);
    c.err.Write(".BGR hat Fehler; nichts gebaut\n");
    return kExitFaults;
  }

  const auto fault = [&](std::string_view what) {
    c.err.Write(kCommand);
    c.err.Write(": ");
    c.err.Write(what);
    c.err.Write("\n");
    c.err.Flush();
    return kExitFaults;
  };

  // umsetzen NAME
  {
    auto text = std::make_shared<std::string>();
    common::Writer console = CaptureInto(text, "Standardausgabe");
    std::vector<std::string> hints;
    translator::RunUmsetzen({name}, c.fs, console, &hints);
    console.Close();
    ShowConsole(c, *text, base);
    ShowHints(c, hints);
    noted = noted || !hints.empty();
    if (!UmsetzenRuleCount(*text, base))
      return fault("umsetzen hat mehr gemeldet als seine Kopfzeile und die Zahl der Regeln; der Bau endet hier");
  }

  // grammatik wortklassen NAME.GRA NAME.GRA
  const int inserted = InsertWordClasses(c.fs, base + ".GRA", base + ".GRA", classes, kCommand, c.err, c.err_utf8);
  c.err.Flush();
  if (inserted != kExitClean) return kExitFaults;

  // silben NAME
  {
    auto text = std::make_shared<std::string>();
    common::Writer console = CaptureInto(text, "Standardausgabe");
    std::vector<std::string> hints;
    syllables::RunSilben({name}, c.fs, console, hints);
    console.Close();
    ShowConsole(c, *text, silben_base);
    ShowHints(c, hints);
    noted = noted || !hints.empty();
    if (*text != "Silben z\x84hlen    : " + silben_base + ".GRA  -->  " + silben_base + ".GRA\r\n")
      return fault("silben hat mehr gemeldet als seine Kopfzeile; das zaehlt als Fehler");
  }

  WriteSummary(c, c.fs.Resolve(base + ".GRA"), base + ".GRA");
  if (strict && noted) return fault("mit -Werror zaehlen die Hinweise oben als Fehler");
  return kExitClean;
}

}  // namespace grammatik
