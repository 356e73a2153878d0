// SPDX-License-Identifier: MIT
#include "grammatik/lsp.h"

#include <getopt.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "common/run_error.h"
#include "grammatik/data_files.h"
#include "grammatik/lsp_server.h"

namespace grammatik {
namespace {

constexpr char kCommand[] = "grammatik lsp";

void WriteHelp(common::Writer& out) {
  out.Write(
      "Aufruf: grammatik lsp [--stdio]\n"
      "\n"
      "Der Sprachserver (Language Server Protocol 3.17) fuer Grammatikquellen:\n"
      "liest die Nachrichten des Editors von der Standardeingabe und antwortet\n"
      "auf der Standardausgabe. Er prueft jede Fassung des Textes wie pruefen\n"
      "und schreibt keine Datei.\n"
      "\n"
      "Optionen:\n"
      "  --stdio        ueber Standardein- und -ausgabe (die Voreinstellung)\n"
      "  -h, --help     diese Hilfe\n"
      "\n"
      "Ende: 0 nach shutdown und exit, 1 ohne shutdown, 2 bei falschem Aufruf.\n");
}

// Reads what has come on standard input, waiting for it when `wait`; an
// empty result without waiting means nothing is there yet. nullopt at the
// end of the input.
std::optional<std::string> ReadInput(bool wait) {
  if (!wait) {
    pollfd p{0, POLLIN, 0};
    int ready;
    do ready = poll(&p, 1, 0);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0) return std::string();
  }
  char buffer[1 << 16];
  ssize_t n;
  do n = read(0, buffer, sizeof buffer);
  while (n < 0 && errno == EINTR);
  if (n < 0) common::ThrowRunError("Lesen", "Standardeingabe", errno);
  if (n == 0) return std::nullopt;
  return std::string(buffer, static_cast<size_t>(n));
}

std::optional<std::string> ReadWholeFile(Context& c, const std::string& path) {
  std::optional<common::Reader> file = c.fs.OpenRead(path).Take();
  if (!file) return std::nullopt;
  std::string bytes = file->ReadRest();
  file->Close();
  return bytes;
}

int Serve(Context& c) {
  LspHost host;
  host.send = [&c](std::string_view frame) {
    c.out.Write(frame);
    c.out.Flush();
  };
  host.read_file = [&c](const std::string& path) { return ReadWholeFile(c, path); };
  // The word classes are only read: for the syllable counts and the
  // definition of a word class.
  host.fs = &c.fs;
  host.installed_word_classes = FindDataFile(c.fs, c.program_path, kWordClassesFile);
  LspServer server(std::move(host));
  while (!server.ended()) {
    std::optional<std::string> bytes = ReadInput(true);
    // Whatever else has come is taken before the work begins, so that a
    // cancel or a newer change is known in time.
    while (bytes && !bytes->empty()) {
      server.Receive(*bytes);
      bytes = ReadInput(false);
    }
    if (!bytes) server.EndOfInput();
    server.Work();
  }
  return server.exit_status();
}

}  // namespace

int RunLsp(Context& c, std::vector<std::string>& args) {
  static const option kOptions[] = {
      {"help", no_argument, nullptr, 'h'},
      {"stdio", no_argument, nullptr, 's'},
      {nullptr, 0, nullptr, 0},
  };
  const std::optional<int> stop = ReadOptions(c, kCommand, args, "h", kOptions, [&](int opt, const char*) {
    if (opt != 'h') return std::optional<int>();
    WriteHelp(c.out);
    return std::optional<int>(kExitClean);
  });
  if (stop) return *stop;
  // The server talks over standard input and output only: it takes no
  // operand.
  if (static_cast<size_t>(optind) < args.size())
    return UsageError(c, kCommand, "unbekannte Angabe " + args[static_cast<size_t>(optind)]);
  return Serve(c);
}

}  // namespace grammatik
