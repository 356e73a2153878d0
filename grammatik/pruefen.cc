// SPDX-License-Identifier: MIT
#include "grammatik/pruefen.h"

#include <getopt.h>

#include <memory>
#include <optional>
#include <string_view>

#include "common/base_name.h"
#include "common/charset.h"
#include "grammatik/check.h"
#include "grammatik/report.h"
#include "grammatik/suggest.h"
#include "translator/driver.h"
#include "translator/rule_table.h"

namespace grammatik {
namespace {

constexpr char kCommand[] = "grammatik pruefen";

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
      "  --format=text     Meldungen wie ein Compiler (Voreinstellung)\n"
      "  --format=json     ein JSON-Objekt je Meldung und Zeile\n"
      "  -h, --help        diese Hilfe\n"
      "\n"
      "Kategorien:\n");
  for (const CategoryInfo& info : kCategories) {
    out.Write("  ");
    out.Write(info.name);
    for (size_t i = info.name.size(); i < 14; ++i) out.Put(' ');
    // The summaries are code page 437; the help is ASCII.
    for (char ch : info.summary) {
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
    options.warnings_are_errors = true;
    return true;
  }
  if (value.starts_with("no-")) {
    const std::string_view name = value.substr(3);
    if (const std::optional<Category> category = FindCategory(name)) {
      options.silenced.set(static_cast<size_t>(*category));
      return true;
    }
    Nearest nearest(name);
    for (const CategoryInfo& info : kCategories) nearest.Consider(info.name);
    std::string message = "unbekannte Kategorie " + std::string(name);
    if (!nearest.best.empty()) message += "; meinten Sie " + std::string(nearest.best) + "?";
    status = CommandUsageError(c, command, message);
    return false;
  }
  status = CommandUsageError(c, command, "unbekannte Option -W" + std::string(value));
  return false;
}

}  // namespace

int CommandUsageError(Context& c, std::string_view command, const std::string& message) {
  c.err.Write(command);
  c.err.Write(": ");
  c.err.WriteVerbatim(message);
  c.err.Write("\nMehr mit: ");
  c.err.Write(command);
  c.err.Write(" --help\n");
  return kExitTrouble;
}

int OptionUsageError(Context& c, std::string_view command, const std::vector<std::string>& args) {
  if (optopt == 'W') return CommandUsageError(c, command, "-W braucht eine Angabe, etwa -Werror");
  return CommandUsageError(c, command, "unbekannte Option " + args[static_cast<size_t>(optind - 1)]);
}

bool TakeCheckOption(Context& c, std::string_view command, int opt, std::string_view value,
                     ReportOptions& options, int& status) {
  if (opt == 'W') return TakeWarningOption(c, command, value, options, status);
  if (value == "text") {
    options.format = Format::kText;
    return true;
  }
  if (value == "json") {
    if (!JsonAvailable()) {
      status = CommandUsageError(c, command, "diese grammatik ist ohne JSON-Ausgabe gebaut (nlohmann-json fehlte)");
      return false;
    }
    options.format = Format::kJson;
    return true;
  }
  status = CommandUsageError(c, command, "unbekanntes Format " + std::string(value) + " (text oder json)");
  return false;
}

int CheckSource(Context& c, std::string_view command, const std::string& base, const ReportOptions& options) {
  const std::string path = c.fs.Resolve(base + ".BGR");
  std::optional<common::Reader> file = c.fs.OpenRead(path).Take();
  if (!file) {
    c.err.Write(command);
    c.err.Write(": ");
    c.err.WriteVerbatim(base + ".BGR");
    c.err.Write(" kann nicht gelesen werden\n");
    return kExitTrouble;
  }
  auto rules = std::make_unique<translator::RuleTable>();
  Reporter reporter(*file, path, options, c.err);
  CheckGrammar(*file, path, *rules, reporter);
  file->Close();
  return reporter.errors() > 0 ? kExitFaults : kExitClean;
}

int RunPruefen(Context& c, std::vector<std::string>& args) {
  std::vector<char*> argv = ArgvOf(args);
  const int argc = static_cast<int>(args.size());
  static const option kOptions[] = {
      {"help", no_argument, nullptr, 'h'},
      {"format", required_argument, nullptr, 'f'},
      {nullptr, 0, nullptr, 0},
  };
  ReportOptions options;
  options.utf8 = c.err_utf8;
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
      default:
        return OptionUsageError(c, kCommand, args);
    }
  }
  if (argc - optind != 1)
    return CommandUsageError(c, kCommand, argc == optind ? "NAME fehlt (ohne .BGR)" : "nur ein NAME, ohne .BGR");

  // The source's name is formed as umsetzen forms it.
  const std::string base = common::BaseNameOf(args[static_cast<size_t>(optind)], translator::kMaxBaseNameLength);
  return CheckSource(c, kCommand, base, options);
}

}  // namespace grammatik
