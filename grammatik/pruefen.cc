// SPDX-License-Identifier: MIT
#include "grammatik/pruefen.h"

#include <getopt.h>

#include <cerrno>
#include <cstring>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/base_name.h"
#include "common/charset.h"
#include "common/printable.h"
#include "grammatik/check.h"
#include "grammatik/report.h"
#include "grammatik/suggest.h"
#include "translator/driver.h"
#include "translator/rule_table.h"

namespace grammatik {
namespace {

// Checks one grammar source from the command line and turns the outcome into an exit status.
// RunPruefen sets default ReportOptions, has each option applied by TakeCheckOption, forms the
// base name and hands over to CheckSource, which opens the source and runs CheckGrammar with a
// Reporter. The option functions share one convention: true means the value was taken, false means
// that UsageError was called and its result stands in `status`. TakeCheckOption and CheckSource
// get the command's name as a parameter, so their messages are not tied to this command.
constexpr char kCommand[] = "grammatik pruefen";
/// The errors shown unless -fmax-errors says otherwise, as in gcc.
constexpr uint64_t kDefaultMaxErrors = 20;

void WriteHelp(common::Writer& out) {
  out.Write(
      "Aufruf: grammatik pruefen [OPTIONEN] NAME\n"
      "\n"
      "Liest NAME.BGR, wie umsetzen es liest (NAME in Grossbuchstaben, mit der\n"
      "Namenssuche von DOS), schreibt keine Datei und meldet auf der\n"
      "Standardfehlerausgabe jeden Fehler in der Form DATEI:ZEILE:SPALTE: ...\n"
      "mit der Zeile der Quelle und einer Marke unter dem Wort.\n"
      "\n"
      "Optionen:\n"
      "  -Wno-KATEGORIE    die Meldungen dieser Kategorie weglassen\n"
      "  -Werror           Warnungen als Fehler zaehlen\n"
      "  -fmax-errors=N    nach N Fehlern nichts mehr zeigen (Voreinstellung 20,\n"
      "                    0 fuer keine Grenze)\n"
      "  --format=text     Meldungen wie ein Compiler (Voreinstellung)\n"
      "  --format=json     ein JSON-Objekt je Meldung und Zeile\n"
      "  --format=sarif    ein SARIF-2.1.0-Protokoll fuer Code-Scanning\n"
      "  --color=WANN      Farben: auto (Voreinstellung, am Terminal ohne\n"
      "                    NO_COLOR), always oder never\n"
      "  -h, --help        diese Hilfe\n"
      "\n"
      "Kategorien:\n");
  // The list comes from kCategories, so a new category shows up here without a change to the help
  // text.
  for (const CategoryInfo& info : kCategories) {
    out.Write("  ");
    out.Write(info.name);
    // Pads names to 14 columns; a name of 14 or more characters would run straight into its
    // summary.
    for (size_t i = info.name.size(); i < 14; ++i) out.Put(' ');
    // The summaries are code page 437; the help is ASCII.
    for (char ch : info.summary) {
      // Only these four bytes are spelt out, so 0x81 gives "ue". A summary with another byte
      // outside ASCII needs its own case, or the byte goes out unchanged.
      switch (static_cast<unsigned char>(ch)) {
        case 0x81: out.Write("ue"); break;
        case 0x84: out.Write("ae"); break;
        case 0x94: out.Write("oe"); break;
        case 0xE1: out.Write("ss"); break;
        default: out.Put(ch); break;
      }
    }
    out.Write("\n");
  }
  out.Write(
      "\n"
      "Ende: 0 ohne Fehler, 1 mit Fehlern (mit -Werror auch bei Warnungen),\n"
      "2 bei falschem Aufruf oder wenn NAME.BGR nicht gelesen werden kann.\n");
}

// The -W option's argument: "error" or "no-CATEGORY". False, with a
// message, for anything else.
bool TakeWarningOption(Context& c, std::string_view command, std::string_view value, ReportOptions& options,
                       int& status) {
  if (value == "error") {
    options.filter.warnings_are_errors = true;
    return true;
  }
  if (value.starts_with("no-")) {
    const std::string_view name = value.substr(3);
    // Only known names reach the filter, so a misspelt category stops the command instead of
    // silencing nothing unnoticed.
    if (FindCategory(name)) {
      options.filter.silenced.emplace_back(name);
      return true;
    }
    Nearest nearest(name);
    for (const CategoryInfo& info : kCategories) nearest.Consider(info.name);
    std::string message = "unbekannte Kategorie " + std::string(name);
    // `best` may be empty when no category was chosen as near; the message then ends without a
    // suggestion.
    if (!nearest.best.empty()) message += "; meinten Sie " + std::string(nearest.best) + "?";
    status = UsageError(c, command, message);
    return false;
  }
  status = UsageError(c, command, "unbekannte Option -W" + std::string(value));
  return false;
}

}  // namespace

bool TakeCheckOption(Context& c, std::string_view command, int opt, std::string_view value,
                     ReportOptions& options, int& status) {
  // 'W' and 'c' are settled first; whatever is left is taken as 'f', which --format and -f share,
  // so the value alone tells a limit from a format.
  if (opt == 'W') return TakeWarningOption(c, command, value, options, status);
  if (opt == 'c') {
    if (value == "always" || value == "never" || value == "auto") {
      // "always" overrides both the terminal test and NO_COLOR; "auto" needs a terminal and no
      // NO_COLOR, the same rule as the default in RunPruefen.
      options.color = value == "always" || (value == "auto" && c.err_terminal && !c.no_color);
      return true;
    }
    status = UsageError(c, command, "unbekannte Angabe --color=" + std::string(value) + " (auto, always oder never)");
    return false;
  }
  // -fmax-errors=N, spelt as gcc spells it.
  if (value.starts_with("max-errors=")) {
    const std::string_view number = value.substr(11);
    uint64_t n = 0;
    // At most nine digits are accepted, so the greatest limit is 999999999 and an accepted number
    // cannot overflow. For other text `n` may wrap, but it is then not used.
    bool digits = !number.empty() && number.size() <= 9;
    for (char ch : number) {
      digits = digits && ch >= '0' && ch <= '9';
      n = n * 10 + static_cast<uint64_t>(ch - '0');
    }
    if (digits) {
      options.filter.max_errors = n;
      return true;
    }
    status = UsageError(c, command, "-fmax-errors braucht eine Zahl, etwa -fmax-errors=20");
    return false;
  }
  if (value == "sarif") {
    options.format = Format::kSarif;
    return true;
  }
  if (value == "text") {
    options.format = Format::kText;
    return true;
  }
  if (value == "json") {
    options.format = Format::kJson;
    return true;
  }
  status = UsageError(c, command, "unbekanntes Format " + std::string(value) + " (text, json oder sarif)");
  return false;
}

std::string_view WhyUnreadable(int error) {
  switch (error) {
    case ENOENT:
    // ENOTDIR means that a part of the path is no directory, so for the user the file does not
    // exist either.
    case ENOTDIR:
      return "es gibt sie nicht";
    case EACCES:
    case EPERM:
      return "keine Berechtigung zum Lesen";
    case EINVAL:
      return "keine gewoehnliche Datei (ein Ordner oder ein Geraet)";
    case ELOOP:
      return "zu viele Verweise (symbolische Links)";
    default:
      return "Fehler beim Oeffnen";
  }
}

std::string WhyNotReplaced(int error) {
  if (error == EINVAL) return std::string(WhyUnreadable(error));
  // Returned as a string of its own, because a later strerror call may overwrite the C library's
  // buffer.
  return std::strerror(error);
}

int CheckSource(Context& c, std::string_view command, const std::string& base, const ReportOptions& options,
                std::string_view given_name) {
  const std::string path = c.fs.Resolve(base + ".BGR");
  common::Result<common::Reader> opened = c.fs.OpenRead(path);
  // Fetched before Take() is called on the result, and used only when that yields no reader.
  const int error = opened.error();
  std::optional<common::Reader> file = opened.Take();
  if (!file) {
    c.err.Write(command);
    c.err.Write(": ");
    c.err.WriteVerbatim(common::Printable(base + ".BGR"));
    c.err.Write(" kann nicht gelesen werden: ");
    c.err.Write(WhyUnreadable(error));
    // "meine.bgr" for NAME: umsetzen looks for MEINE.BGR.BGR.
    if (base.size() > 4 && base.ends_with(".BGR")) {
      c.err.Write("; NAME wird ohne .BGR angegeben: ");
      c.err.Write(command);
      c.err.Write(" ");
      // Cuts the name as it was typed, not `base`, so the hint keeps the user's spelling:
      // "meine.bgr" gives "meine".
      c.err.WriteVerbatim(common::Printable(std::string(given_name.substr(0, given_name.size() - 4))));
    }
    c.err.Write("\n");
    return kExitTrouble;
  }
  auto rules = std::make_unique<translator::RuleTable>();
  Reporter reporter(*file, path, options, c.err);
  CheckGrammar(*file, path, *rules, reporter);
  // The reporter was built on *file, so it finishes before the reader is closed, and its error
  // count is read after that.
  reporter.Finish();
  file->Close();
  return reporter.errors() > 0 ? kExitFaults : kExitClean;
}

int RunPruefen(Context& c, std::vector<std::string>& args) {
  const int argc = static_cast<int>(args.size());
  static const option kOptions[] = {
      {"help", no_argument, nullptr, 'h'},
      {"format", required_argument, nullptr, 'f'},
      {"color", required_argument, nullptr, 'c'},
      {nullptr, 0, nullptr, 0},
  };
  // The defaults must be in place before the options are read, as each option overwrites its own
  // field; without --color the automatic choice below stands.
  ReportOptions options;
  options.utf8 = c.err_utf8;
  options.color = c.err_terminal && !c.no_color;
  options.summary = true;
  options.filter.max_errors = kDefaultMaxErrors;
  // Options may follow NAME, in GNU order.
  const std::optional<int> stop = ReadOptions(c, kCommand, args, "hW:f:", kOptions, [&](int opt, const char* value) {
    // An empty result lets the reading go on, while a value ends the command with that status:
    // kExitClean after the help, or what TakeCheckOption left for a refused option.
    int status = kExitClean;
    if (opt == 'h') WriteHelp(c.out);
    else if (TakeCheckOption(c, kCommand, opt, value, options, status)) return std::optional<int>();
    return std::optional<int>(status);
  });
  if (stop) return *stop;
  // optind is the index of the first argument that is not an option. For "pruefen X -Werror" the
  // name is moved behind the option, so optind is 2 of 3 and exactly one name is left.
  if (argc - optind != 1)
    return UsageError(c, kCommand, argc == optind ? "NAME fehlt (ohne .BGR)" : "nur ein NAME, ohne .BGR");

  // The source's name is formed as umsetzen forms it.
  const std::string& name = args[static_cast<size_t>(optind)];
  const std::string base = common::BaseNameOf(name, translator::kMaxBaseNameLength);
  // `base` decides which file is opened; `name` goes along only for the hint about a given .BGR
  // ending.
  return CheckSource(c, kCommand, base, options, name);
}

}  // namespace grammatik
