// SPDX-License-Identifier: MIT
#include "grammatik/commands.h"

#include <getopt.h>

#include <algorithm>
#include <cstring>

#include "common/printable.h"
#include "grammatik/bauen.h"
#include "grammatik/beispiel.h"
#include "grammatik/graph_command.h"
#include "grammatik/lsp.h"
#include "grammatik/pruefen.h"
#include "grammatik/suggest.h"
#include "grammatik/wortklassen.h"

#ifndef GW_VERSION
// It has to be a string literal, because WriteVersion joins it to its neighbours at compile time.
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
  // The list comes from kCommands, the table RunGrammatik searches, so a new entry there appears
  // in the help without a change here.
  for (const Command& command : kCommands) {
    out.Write("  ");
    out.Write(command.name);
    // Pads the name to 12 columns: "pruefen" gets five blanks, "wortklassen" one. A name of 12
    // letters or more would touch its summary.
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

}  // namespace

int UsageError(Context& c, std::string_view who, std::string_view message) {
  c.err.Write(who);
  c.err.Write(": ");
  // The message can quote what the user typed, such as an unknown option, so it passes through
  // Printable first.
  c.err.WriteVerbatim(common::Printable(message));
  c.err.Write("\nMehr mit: ");
  c.err.Write(who);
  c.err.Write(" --help\n");
  return kExitTrouble;
}

// Unlike UsageError it does not point to --help, and the caller picks the exit status.
int CommandError(Context& c, std::string_view who, std::string_view message, int status) {
  c.err.Write(who);
  c.err.Write(": ");
  c.err.WriteVerbatim(common::Printable(message));
  c.err.Write("\n");
  return status;
}

const std::vector<Command> kCommands = {
    {"pruefen", "prueft NAME.BGR und meldet jeden Fehler mit Zeile und Spalte", RunPruefen},
    {"bauen", "baut NAME.GRA aus NAME.BGR: pruefen, umsetzen, Wortklassen, silben", RunBauen},
    {"beispiel", "zeigt Saetze, die NAME.BGR bildet, auf Wunsch mit ihrer Ableitung", RunBeispiel},
    {"graph", "schreibt den Graphen der Regeln von NAME.BGR fuer Graphviz (dot)", RunGraph},
    {"wortklassen", "setzt die Wortklassen in eine uebersetzte Grammatik IN, schreibt OUT", RunWortklassen},
    {"lsp", "der Sprachserver fuer Editoren (Language Server Protocol)", RunLsp},
};

std::optional<int> ReadOptions(Context& c, std::string_view who, std::vector<std::string>& args,
                               const char* short_options, const option* long_options,
                               const std::function<std::optional<int>(int opt, const char* value)>& take) {
  // The pointers lead into the strings of `args`, so `args` must not change while getopt works.
  // getopt reorders only these pointers; the strings stay where they are.
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& arg : args) argv.push_back(arg.data());
  // getopt_long expects a null pointer after the last argument, as main's argv has.
  argv.push_back(nullptr);
  const int argc = static_cast<int>(args.size());
  // GNU getopt starts afresh, its inner state included, at optind 0: several
  // commands read their options in one process.
  optind = 0;
  // Keeps getopt from printing its own messages; refused options are reported through UsageError
  // on the context's writer instead.
  opterr = 0;
  for (;;) {
    const int opt = getopt_long(argc, argv.data(), short_options, long_options, nullptr);
    if (opt == -1) break;
    if (opt == '?' || opt == ':') {
      if (optopt == 'W' && std::string_view(short_options).find("W:") != std::string_view::npos)
        return UsageError(c, who, "-W braucht eine Angabe, etwa -Werror");
      // argv, not args: getopt may have moved the operands already. An
      // unknown letter inside a cluster ("-Wno-x") leaves optind at the
      // cluster; any other refused option has been passed.
      const char* const here = optind < argc ? argv[static_cast<size_t>(optind)] : nullptr;
      // optopt is 0 after an unknown long option, and strchr would find the terminating null for
      // it, so that test has to come first. `here` is null when getopt has passed the last
      // argument.
      const bool inside = optopt != 0 && here != nullptr && here[0] == '-' && here[1] != '-' &&
                          std::strchr(here + 1, optopt) != nullptr;
      const int at = inside ? optind : optind - 1;
      return UsageError(c, who, std::string("unbekannte Option ") + argv[static_cast<size_t>(at)]);
    }
    // A status from `take` ends the reading at once: later options are not looked at and `args`
    // keeps its old order.
    if (const std::optional<int> status = take(opt, optarg)) return status;
  }
  // getopt has moved the operands behind the options.
  std::vector<std::string> ordered;
  // The new order is copied into a second vector because argv still points into `args`.
  ordered.reserve(args.size());
  for (int i = 0; i < argc; ++i) ordered.emplace_back(argv[static_cast<size_t>(i)]);
  // This frees the old strings, and with them the values `take` was given. A `take` that keeps a
  // value beyond the call must copy it.
  args = std::move(ordered);
  return std::nullopt;
}

int RunGrammatik(const std::vector<std::string>& arguments, Context& c) {
  // getopt skips element 0, so the program's name has to fill that place.
  std::vector<std::string> args{kProgram};
  args.insert(args.end(), arguments.begin(), arguments.end());
  const int argc = static_cast<int>(args.size());
  static const option kOptions[] = {
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {nullptr, 0, nullptr, 0},
  };
  // "+": the options end at the command's name.
  const std::optional<int> stop = ReadOptions(c, kProgram, args, "+hV", kOptions, [&](int opt, const char*) {
    // The first of the two options decides: with -hV the help is written and the version is not,
    // because the status returned below ends the reading.
    if (opt == 'h') WriteHelp(c.out);
    else WriteVersion(c.out);
    return std::optional<int>(kExitClean);
  });
  if (stop) return *stop;
  // optind is a global that ReadOptions has left at the first operand. It must be used before the
  // command runs, as the command may read its own options and change it.
  if (optind >= argc) return UsageError(c, kProgram, "kein Befehl angegeben");
  const std::string name = args[static_cast<size_t>(optind)];
  Nearest nearest(name);
  for (const Command& command : kCommands) {
    if (command.name == name) {
      // The command's name comes first and takes the place getopt skips. For "grammatik bauen -h"
      // the rest is "bauen", "-h", and the -h is left to the command.
      std::vector<std::string> rest(args.begin() + optind, args.end());
      return command.run(c, rest);
    }
    nearest.Consider(command.name);
  }
  std::string message = "unbekannter Befehl " + name;
  // Each name was offered to `nearest` while the loop failed to match, so the table is searched
  // just once. Without a suggestion the question is left out.
  if (!nearest.best.empty()) message += "; meinten Sie " + std::string(nearest.best) + "?";
  return UsageError(c, kProgram, message);
}

}  // namespace grammatik
