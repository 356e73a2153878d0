// SPDX-License-Identifier: MIT
// Times the language server in memory on a large grammar source: the
// diagnostics after each small incremental change (from the change's
// arrival to their publication), then hover, definition and completion on
// the analysed version, and the peak memory beside the document's size.
//
//   grammatik_lsp_bench SOURCE [CHANGES]   (default 30)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/console.h"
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
                                                nullptr});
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
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory %.1f MB, %.1f times the document\n", usage.ru_maxrss / 1024.0,
              usage.ru_maxrss * 1024.0 / static_cast<double>(cp437.size()));
  return 0;
}
