// SPDX-License-Identifier: MIT
#include "grammatik/commands.h"

#include <getopt.h>

#include "grammatik/bauen.h"
#include "grammatik/graph_command.h"
#include "grammatik/lsp.h"
#include "grammatik/pruefen.h"
#include "grammatik/suggest.h"
#include "grammatik/wortklassen.h"

#ifndef GW_VERSION
#define GW_VERSION "0"
#endif

namespace grammatik {
namespace {

constexpr char kProgram[] = "grammatik";

void WriteHelp(common::Writer& out) {
  out.Write(
      "Aufruf: grammatik [--help] [--version] BEFEHL [OPTIONEN] NAME\n"
      "\n"
      "Werkzeug fuer Grammatikautoren: prueft eine Grammatikquelle NAME.BGR,\n"
      "wie umsetzen und silben sie lesen, und baut aus ihr die Grammatik.\n"
      "\n"
      "Befehle:\n");
  for (const Command& command : kCommands) {
    out.Write("  ");
    out.Write(command.name);
    for (size_t i = command.name.size(); i < 12; ++i) out.Put(' ');
    out.Write(command.summary);
    out.Write("\n");
  }
  out.Write(
      "\n"
      "Optionen:\n"
      "  -h, --help     diese Hilfe\n"
      "  -V, --version  die Version\n"
      "\n"
      "Die Optionen eines Befehls zeigt: grammatik BEFEHL --help\n");
}

void WriteVersion(common::Writer& out) {
  out.Write("grammatik (grammatikwerkzeuge) " GW_VERSION "\n");
}

int UsageError(Context& c, const std::string& message) {
  c.err.Write(kProgram);
  c.err.Write(": ");
  c.err.WriteVerbatim(message);
  c.err.Write("\nMehr mit: grammatik --help\n");
  return kExitTrouble;
}

}  // namespace

const std::vector<Command> kCommands = {
    {"pruefen", "prueft NAME.BGR und meldet jeden Fehler mit Zeile und Spalte", RunPruefen},
    {"bauen", "baut NAME.GRA aus NAME.BGR: pruefen, umsetzen, Wortklassen, silben", RunBauen},
    {"graph", "schreibt den Graphen der Regeln von NAME.BGR fuer Graphviz (dot)", RunGraph},
    {"wortklassen", "setzt die Wortklassen in eine uebersetzte Grammatik IN, schreibt OUT", RunWortklassen},
    {"lsp", "der Sprachserver fuer Editoren (Language Server Protocol)", RunLsp},
};

void RestartOptions() {
  // GNU getopt starts afresh, its inner state included, at optind 0.
  optind = 0;
  opterr = 0;
}

std::vector<char*> ArgvOf(std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return argv;
}

int RunGrammatik(const std::vector<std::string>& arguments, Context& c) {
  std::vector<std::string> args{kProgram};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = ArgvOf(args);
  const int argc = static_cast<int>(args.size());
  static const option kOptions[] = {
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {nullptr, 0, nullptr, 0},
  };
  RestartOptions();
  // "+": the options end at the command's name.
  for (int opt; (opt = getopt_long(argc, argv.data(), "+hV", kOptions, nullptr)) != -1;) {
    switch (opt) {
      case 'h':
        WriteHelp(c.out);
        return kExitClean;
      case 'V':
        WriteVersion(c.out);
        return kExitClean;
      default:
        return UsageError(c, "unbekannte Option " + args[static_cast<size_t>(optind - 1)]);
    }
  }
  if (optind >= argc) return UsageError(c, "kein Befehl angegeben");
  const std::string name = args[static_cast<size_t>(optind)];
  Nearest nearest(name);
  for (const Command& command : kCommands) {
    if (command.name == name) {
      std::vector<std::string> rest(args.begin() + optind, args.end());
      return command.run(c, rest);
    }
    nearest.Consider(command.name);
  }
  std::string message = "unbekannter Befehl " + name;
  if (!nearest.best.empty()) message += "; meinten Sie " + std::string(nearest.best) + "?";
  return UsageError(c, message);
}

}  // namespace grammatik
