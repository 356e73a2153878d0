// SPDX-License-Identifier: MIT
// Times the language server on a large grammar source: the diagnostics
// after each small incremental change (from the change's sending to the
// arrival of their publication), then hover, definition and completion on
// the analysed version, each from the request's sending to its answer.
// With a word-class file, the syllable counts too: the first hover on a
// rule of a version, which counts them, the hovers after it, and the inlay
// hints of a screen.
//
// The server is the program itself, `GRAMMATIK lsp`, run as a process of
// its own over pipes, as an editor runs it: so its peak memory is the
// server's alone (its resource usage when it has ended), without the
// benchmark's copies of the document and of the messages. The times hold
// the pipes' round trip, some microseconds.
//
//   grammatik_lsp_bench GRAMMATIK SOURCE [CHANGES [WORD_CLASSES]]   (default 30)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "common/console.h"
#include "grammatik/lsp_framing.h"
#include "grammatik/lsp_protocol.h"

namespace {

using grammatik::Json;
using Clock = std::chrono::steady_clock;

// `grammatik lsp` as a process of its own, fed and read through pipes.
class ServerProcess {
 public:
  explicit ServerProcess(const char* grammatik) {
    int to[2];
    int from[2];
    if (pipe(to) != 0 || pipe(from) != 0) Fail("pipe");
    pid_ = fork();
    if (pid_ < 0) Fail("fork");
    if (pid_ == 0) {
      dup2(to[0], 0);
      dup2(from[1], 1);
      close(to[0]);
      close(to[1]);
      close(from[0]);
      close(from[1]);
      execl(grammatik, grammatik, "lsp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(to[0]);
    close(from[1]);
    in_ = to[1];
    out_ = from[0];
  }

  // Writes one message.
  void Send(const Json& message) { SendFrame(grammatik::FrameOf(message.dump())); }
  // Writes one framed message.
  void SendFrame(const std::string& frame) {
    for (size_t at = 0; at < frame.size();) {
      const ssize_t n = write(in_, frame.data() + at, frame.size() - at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) Fail("write");
      at += static_cast<size_t>(n);
    }
  }

  // Reads messages until one for which `done` holds; the sizes of all of
  // them are added to `bytes`.
  void WaitFor(const std::function<bool(const std::string& body)>& done, size_t* bytes = nullptr) {
    for (;;) {
      while (std::optional<grammatik::Frame> f = frames_.Next()) {
        if (bytes != nullptr) *bytes += f->body.size();
        if (done(f->body)) return;
      }
      char buffer[1 << 16];
      const ssize_t n = read(out_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) Fail("read: the server ended");
      frames_.Feed(std::string_view(buffer, static_cast<size_t>(n)));
    }
  }

  // Closes its input and waits for its end: its peak resident memory in
  // kilobytes.
  long End() {
    close(in_);
    rusage usage{};
    int status = 0;
    while (wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    close(out_);
    return usage.ru_maxrss;
  }

 private:
  [[noreturn]] static void Fail(const char* what) {
    std::perror(what);
    std::exit(2);
  }

  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  grammatik::FrameReader frames_;
};

// True when `body` is the answer to request `id`.
bool Answers(const std::string& body, int id) {
  return body.find("\"id\":" + std::to_string(id) + ",") != std::string::npos ||
         body.find("\"id\":" + std::to_string(id) + "}") != std::string::npos;
}

bool Publishes(const std::string& body) { return body.find("publishDiagnostics") != std::string::npos; }

// Starts a server and initializes it, with the word-class file `classes`
// when it is not empty.
void Initialize(ServerProcess& server, const std::string& classes) {
  Json params = {{"capabilities", Json::object()}};
  if (!classes.empty()) params["initializationOptions"] = {{"wordClasses", classes}};
  server.Send({{"jsonrpc", "2.0"}, {"id", 0}, {"method", "initialize"}, {"params", params}});
  server.WaitFor([](const std::string& body) { return Answers(body, 0); });
  server.Send({{"jsonrpc", "2.0"}, {"method", "initialized"}, {"params", Json::object()}});
}

// Shuts the server down and ends it: its peak memory in kilobytes.
long ShutDown(ServerProcess& server) {
  server.Send({{"jsonrpc", "2.0"}, {"id", 999999}, {"method", "shutdown"}});
  server.WaitFor([](const std::string& body) { return Answers(body, 999999); });
  server.Send({{"jsonrpc", "2.0"}, {"method", "exit"}});
  return server.End();
}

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
  if (argc < 3) {
    std::fprintf(stderr, "Aufruf: grammatik_lsp_bench GRAMMATIK QUELLE [AENDERUNGEN [WORTKLASSEN]]\n");
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  const std::string cp437((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const int changes = argc > 3 ? std::atoi(argv[3]) : 30;
  const std::string classes = argc > 4 ? argv[4] : "";

  // The program with no document: what the server takes before any text.
  long idle_kb = 0;
  {
    ServerProcess idle(argv[1]);
    Initialize(idle, classes);
    idle_kb = ShutDown(idle);
  }

  ServerProcess server(argv[1]);
  Initialize(server, classes);
  Clock::time_point t;
  {
    // The frame of the whole text is made, then sent: the first analysis
    // counts from its sending.
    const std::string open = grammatik::FrameOf(
        Json({{"jsonrpc", "2.0"}, {"method", "textDocument/didOpen"},
              {"params", {{"textDocument", {{"uri", kUri}, {"languageId", "grammatik"}, {"version", 1},
                                            {"text", common::Cp437ToUtf8(cp437)}}}}}})
            .dump());
    t = Clock::now();
    server.SendFrame(open);
  }
  server.WaitFor(Publishes);
  std::printf("document: %zu bytes, %zu lines; first analysis %.3f ms\n", cp437.size(),
              static_cast<size_t>(std::count(cp437.begin(), cp437.end(), '\n')), Milliseconds(Clock::now() - t));

  // A change in the middle of the source: a blank typed and taken back,
  // each framed as the client sends it.
  const Json middle = {{"line", std::count(cp437.begin(), cp437.end(), '\n') / 2}, {"character", 0}};
  Figures diagnostics;
  for (int i = 0; i < changes; ++i) {
    const Json range = i % 2 == 0 ? Json{{"start", middle}, {"end", middle}}
                                  : Json{{"start", middle}, {"end", {{"line", middle["line"]}, {"character", 1}}}};
    const Json change = {{"jsonrpc", "2.0"}, {"method", "textDocument/didChange"},
                         {"params", {{"textDocument", {{"uri", kUri}, {"version", i + 2}}},
                                     {"contentChanges", {{{"range", range}, {"text", i % 2 == 0 ? " " : ""}}}}}}};
    const std::string frame = grammatik::FrameOf(change.dump());
    t = Clock::now();
    server.SendFrame(frame);
    server.WaitFor(Publishes);
    diagnostics.ms.push_back(Milliseconds(Clock::now() - t));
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
  int id = 0;
  for (const char* method : {"textDocument/hover", "textDocument/definition", "textDocument/completion"}) {
    Figures f;
    size_t answered = 0;
    for (int i = 0; i < 50; ++i) {
      const Json position = {{"line", request_line}, {"character", word + 2}};
      const Json request = {{"jsonrpc", "2.0"}, {"id", ++id}, {"method", method},
                            {"params", {{"textDocument", {{"uri", kUri}}}, {"position", position}}}};
      const std::string frame = grammatik::FrameOf(request.dump());
      t = Clock::now();
      server.SendFrame(frame);
      server.WaitFor([id](const std::string& body) { return Answers(body, id); }, &answered);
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
    for (int i = 0; i < 10; ++i) {
      server.Send({{"jsonrpc", "2.0"}, {"method", "textDocument/didChange"},
                   {"params", {{"textDocument", {{"uri", kUri}, {"version", changes + 2 + i}}},
                               {"contentChanges", {{{"range", {{"start", middle}, {"end", middle}}},
                                                    {"text", i % 2 == 0 ? " " : ""}}}}}}});
      server.WaitFor(Publishes);
      for (int k = 0; k < 6; ++k) {
        size_t answered = 0;
        const Json request = {{"jsonrpc", "2.0"}, {"id", ++id}, {"method", "textDocument/hover"},
                              {"params", {{"textDocument", {{"uri", kUri}}}, {"position", position}}}};
        const std::string frame = grammatik::FrameOf(request.dump());
        t = Clock::now();
        server.SendFrame(frame);
        server.WaitFor([id](const std::string& body) { return Answers(body, id); }, &answered);
        (k == 0 ? first : again).ms.push_back(Milliseconds(Clock::now() - t));
        if (k == 0 && i == 0) std::printf("%-34s %zu bytes an answer\n", "hover on a rule, with counts", answered);
      }
      const Json request = {{"jsonrpc", "2.0"}, {"id", ++id}, {"method", "textDocument/inlayHint"},
                            {"params", {{"textDocument", {{"uri", kUri}}},
                                        {"range", {{"start", position}, {"end", {{"line", rule_line + 60}, {"character", 0}}}}}}}};
      const std::string frame = grammatik::FrameOf(request.dump());
      t = Clock::now();
      server.SendFrame(frame);
      server.WaitFor([id](const std::string& body) { return Answers(body, id); });
      hints.ms.push_back(Milliseconds(Clock::now() - t));
    }
    first.Print("first hover on a rule (counts)");
    again.Print("hover on a rule, counted");
    hints.Print("inlayHint, 60 lines");
  }
  const long peak_kb = ShutDown(server);
  std::printf("server's peak memory %.1f MB, %.1f times the document (the grammatik lsp process alone;\n"
              "  %.1f MB of it the program, its peak with no document open)\n",
              peak_kb / 1024.0, peak_kb * 1024.0 / static_cast<double>(cp437.size()), idle_kb / 1024.0);
  return 0;
}
