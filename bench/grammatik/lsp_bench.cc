// SPDX-License-Identifier: MIT
// Times the language server in memory on a large grammar source: the
// diagnostics after each small incremental change (from the change's
// arrival to their publication), then hover, definition and completion on
// the analysed version, and the peak memory beside the document's size.
// With a word-class file, the syllable counts too: the first hover on a
// rule of a version, which counts them, the hovers after it, and the inlay
// hints of a screen.
//
//   grammatik_lsp_bench SOURCE [CHANGES [WORD_CLASSES]]   (default 30)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/filesystem.h"
#include "grammatik/lsp_framing.h"
#include "grammatik/lsp_protocol.h"
#include "grammatik/lsp_server.h"

namespace {

using grammatik::Json;
using Clock = std::chrono::steady_clock;

constexpr char kUri[] = "file:///bench/BENCH.BGR";

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Figures {
  std::vector<double> ms;
  void Print(const char* what) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-34s best %8.3f ms  median %8.3f ms  worst %8.3f ms  (%zu)\n", what, ms.front(), ms[ms.size() / 2],
                ms.back(), ms.size());
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "Aufruf: grammatik_lsp_bench QUELLE [AENDERUNGEN]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string cp437((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string text = common::Cp437ToUtf8(cp437);
  const int changes = argc > 2 ? std::atoi(argv[2]) : 30;
  const std::string classes = argc > 3 ? argv[3] : "";
  common::PosixFileSystem fs("grammatik_lsp_bench");

  size_t published = 0;
  size_t answered = 0;

  grammatik::FrameReader output;
  grammatik::LspServer server(grammatik::LspHost{[&](std::string_view frame) {
                                                  output.Feed(frame);
                                                  while (auto f = output.Next()) {
                                                    if (f->body.find("publishDiagnostics") != std::string::npos) ++published;
                                                    answered += f->body.size();
                                                  }
                                                },
                                                nullptr, classes.empty() ? nullptr : &fs, classes});
  auto send = [&](const Json& m) { server.Receive(grammatik::FrameOf(m.dump())); };
  send({{"jsonrpc", "2.0"}, {"id", 0}, {"method", "initialize"}, {"params", {{"capabilities", Json::object()}}}});
  send({{"jsonrpc", "2.0"}, {"method", "textDocument/didOpen"},
        {"params", {{"textDocument", {{"uri", kUri}, {"languageId", "grammatik"}, {"version", 1}, {"text", text}}}}}});
  Clock::time_point t = Clock::now();
  server.Work();
  std::printf("document: %zu bytes, %zu lines; first analysis %.3f ms\n", cp437.size(),
              static_cast<size_t>(std::count(cp437.begin(), cp437.end(), '\n')), Milliseconds(Clock::now() - t));

  // A change in the middle of the source: a blank typed and taken back,
  // each framed as the client sends it.
  const Json middle = {{"line", std::count(cp437.begin(), cp437.end(), '\n') / 2}, {"character", 0}};
  Figures diagnostics;
  for (int i = 0; i < changes; ++i) {
    const Json range = i % 2 == 0 ? Json{{"start", middle}, {"end", middle}}
                                  : Json{{"start", middle}, {"end", {{"line", middle["line"]}, {"character", 1}}}};
    const std::string frame = grammatik::FrameOf(
        Json({{"jsonrpc", "2.0"}, {"method", "textDocument/didChange"},
              {"params", {{"textDocument", {{"uri", kUri}, {"version", i + 2}}},
                          {"contentChanges", {{{"range", range}, {"text", i % 2 == 0 ? " " : ""}}}}}}})
            .dump());
    const size_t before = published;
    t = Clock::now();
    server.Receive(frame);
    server.Work();
    diagnostics.ms.push_back(Milliseconds(Clock::now() - t));
    if (published != before + 1) std::fprintf(stderr, "keine Diagnose nach Aenderung %d\n", i);
  }
  diagnostics.Print("diagnostics after a didChange");

  // Requests on the analysed version, on the first item of the line after
  // the middle one (the benchmark's sources begin each alternative there).
  const long request_line = middle["line"].get<long>() + 1;
  const std::string line_text = [&] {
    size_t at = 0;
    for (long k = 0; k < request_line; ++k) at = cp437.find('\n', at) + 1;
    return cp437.substr(at, cp437.find('\n', at) - at);
  }();
  const size_t word = line_text.find_first_not_of(" \t");
  for (const char* method : {"textDocument/hover", "textDocument/definition", "textDocument/completion"}) {
    Figures f;
    answered = 0;
    for (int i = 0; i < 50; ++i) {
      const Json position = {{"line", request_line}, {"character", word + 2}};
      const std::string frame = grammatik::FrameOf(
          Json({{"jsonrpc", "2.0"}, {"id", i + 1}, {"method", method},
                {"params", {{"textDocument", {{"uri", kUri}}}, {"position", position}}}})
              .dump());
      t = Clock::now();
      server.Receive(frame);
      server.Work();
      f.ms.push_back(Milliseconds(Clock::now() - t));
    }
    f.Print(method);
    std::printf("%-34s %zu bytes an answer\n", "", answered / 50);
  }
  if (!classes.empty()) {
    // Hover on the name of the rule that begins the source's last tenth:
    // the first on a version counts, the rest take the counts made.
    size_t at = cp437.size() * 9 / 10;
    at = cp437.find("\n#", at);
    while (at < cp437.size() && (cp437[at] == '\n' || cp437[at] == '\r' || cp437[at] == '#')) ++at;
    const long rule_line = static_cast<long>(std::count(cp437.begin(), cp437.begin() + static_cast<long>(at), '\n'));
    const Json position = {{"line", rule_line}, {"character", 1}};
    Figures first;
    Figures again;
    Figures hints;
    int id = 1000;
    for (int i = 0; i < 10; ++i) {
      const std::string change = grammatik::FrameOf(
          Json({{"jsonrpc", "2.0"}, {"method", "textDocument/didChange"},
                {"params", {{"textDocument", {{"uri", kUri}, {"version", changes + 2 + i}}},
                            {"contentChanges", {{{"range", {{"start", middle}, {"end", middle}}}, {"text", i % 2 == 0 ? " " : ""}}}}}}})
              .dump());
      server.Receive(change);
      server.Work();
      for (int k = 0; k < 6; ++k) {
        answered = 0;
        const std::string frame = grammatik::FrameOf(
            Json({{"jsonrpc", "2.0"}, {"id", ++id}, {"method", "textDocument/hover"},
                  {"params", {{"textDocument", {{"uri", kUri}}}, {"position", position}}}})
                .dump());
        t = Clock::now();
        server.Receive(frame);
        server.Work();
        (k == 0 ? first : again).ms.push_back(Milliseconds(Clock::now() - t));
        if (k == 0 && i == 0) std::printf("%-34s %zu bytes an answer\n", "hover on a rule, with counts", answered);
      }
      const std::string frame = grammatik::FrameOf(
          Json({{"jsonrpc", "2.0"}, {"id", ++id}, {"method", "textDocument/inlayHint"},
                {"params", {{"textDocument", {{"uri", kUri}}},
                            {"range", {{"start", position}, {"end", {{"line", rule_line + 60}, {"character", 0}}}}}}}})
              .dump());
      t = Clock::now();
      server.Receive(frame);
      server.Work();
      hints.ms.push_back(Milliseconds(Clock::now() - t));
    }
    first.Print("first hover on a rule (counts)");
    again.Print("hover on a rule, counted");
    hints.Print("inlayHint, 60 lines");
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory %.1f MB, %.1f times the document\n", usage.ru_maxrss / 1024.0,
              usage.ru_maxrss * 1024.0 / static_cast<double>(cp437.size()));
  return 0;
}
