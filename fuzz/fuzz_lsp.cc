// SPDX-License-Identifier: MIT
// Feeds the language server a sequence of messages that the input chooses:
// changes of one grammar document (incremental and whole), requests of
// every feature at positions the input picks, cancels, and raw bytes that
// need not be frames or JSON. Besides running clean, every request of the
// sequence must be answered exactly once, and every range the server
// sends about the document must lie inside it, on character boundaries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "grammatik/lsp_document.h"
#include "grammatik/lsp_framing.h"
#include "grammatik/lsp_protocol.h"
#include "grammatik/lsp_server.h"

namespace {

using grammatik::Json;

void Check(bool ok) {
  if (!ok) std::abort();
}

constexpr char kUri[] = "file:///fz.bgr";
constexpr const char* kMethods[] = {
    "textDocument/definition",     "textDocument/references", "textDocument/documentHighlight",
    "textDocument/documentSymbol", "textDocument/hover",      "textDocument/completion",
    "textDocument/prepareRename",  "textDocument/rename",     "textDocument/semanticTokens/full",
    "textDocument/codeAction",
};

struct Fuzz {
  explicit Fuzz(bool utf8)
      : encoding(utf8 ? grammatik::PositionEncoding::kUtf8 : grammatik::PositionEncoding::kUtf16),
        mirror(kUri, "grammatik", 1, ""),
        server(grammatik::LspHost{[this](std::string_view frame) { Take(frame); }, nullptr, nullptr, {}}) {}

  void Send(const Json& message) {
    server.Receive(grammatik::FrameOf(message.dump(-1, ' ', false, Json::error_handler_t::replace)));
  }
  void Request(const std::string& method, Json params) {
    const std::string id = "fz-" + std::to_string(next_id++);
    asked[id] = 0;
    Send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}});
  }
  void Notify(const std::string& method, Json params) {
    Send({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
  }
  void Take(std::string_view frame) {
    output.Feed(frame);
    while (auto f = output.Next()) {
      Check(f->ok);
      sent.push_back(Json::parse(f->body));
    }
  }

  // A range the server sent must name characters of the document as it is.
  void CheckRange(const Json& range) {
    for (const char* end : {"start", "end"}) {
      const grammatik::Position p = grammatik::PositionFrom(range[end]);
      Check(p.line < mirror.line_count());
      Check(mirror.PositionOf(mirror.OffsetOf(p, encoding), encoding) == p);
    }
  }
  void CheckRanges(const Json& value) {
    if (value.is_object()) {
      for (const auto& [key, member] : value.items()) {
        if (key == "range" || key == "selectionRange")
          CheckRange(member);
        else if (key != "uri" || member == kUri)
          CheckRanges(member);
      }
    } else if (value.is_array()) {
      for (const Json& item : value) CheckRanges(item);
    }
  }
  void Work() {
    server.Work();
    for (const Json& m : sent) {
      if (m.contains("id") && m["id"].is_string() && asked.count(m["id"]) > 0) {
        Check(++asked[m["id"]] == 1);
        if (m.contains("result") && !m["result"].is_null() && m["result"].contains("documentChanges")) continue;
        CheckRanges(m.value("result", Json()));
      }
      if (m.value("method", "") == "textDocument/publishDiagnostics" && m["params"]["uri"] == kUri &&
          m["params"]["version"] == mirror.version())
        CheckRanges(m["params"]);
    }
    sent.clear();
  }

  grammatik::PositionEncoding encoding;
  grammatik::TextDocument mirror;
  std::map<std::string, int> asked;
  int next_id = 0;
  std::vector<Json> sent;
  grammatik::FrameReader output;
  grammatik::LspServer server;
};

// The pieces of the input, cut at each 0xFF.
std::vector<std::string> Pieces(std::string_view input) {
  std::vector<std::string> pieces(1);
  for (char c : input) {
    if (static_cast<unsigned char>(c) == 0xFF)
      pieces.emplace_back();
    else
      pieces.back().push_back(c);
  }
  return pieces;
}

uint8_t At(const std::string& s, size_t i) { return i < s.size() ? static_cast<uint8_t>(s[i]) : 0; }

Json PositionJson(uint8_t line, uint8_t character) { return {{"line", line % 16}, {"character", character % 64}}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> pieces = Pieces(std::string_view(reinterpret_cast<const char*>(data), size));
  Fuzz f(At(pieces[0], 0) & 1);
  Json caps = {{"workspace", {{"workspaceEdit", {{"documentChanges", (At(pieces[0], 0) & 2) != 0}}}}}};
  if (f.encoding == grammatik::PositionEncoding::kUtf8) caps["general"]["positionEncodings"] = {"utf-8"};
  f.Request("initialize", {{"capabilities", caps}});
  f.Notify("initialized", Json::object());
  // The document's first text, as valid UTF-8.
  f.mirror.SetText(Json(pieces[0].size() > 1 ? pieces[0].substr(1) : "").dump(-1, ' ', false, Json::error_handler_t::replace));
  f.mirror.SetText(Json::parse(f.mirror.text()).get<std::string>());
  f.Notify("textDocument/didOpen",
           {{"textDocument", {{"uri", kUri}, {"languageId", "grammatik"}, {"version", 1}, {"text", f.mirror.text()}}}});
  f.Work();
  int version = 1;
  for (size_t i = 1; i < pieces.size(); ++i) {
    const std::string& p = pieces[i];
    const std::string rest = p.size() > 5 ? p.substr(5) : "";
    // Text the server takes: the rest, made valid UTF-8.
    const std::string text = Json::parse(Json(rest).dump(-1, ' ', false, Json::error_handler_t::replace)).get<std::string>();
    switch (At(p, 0) % 6) {
      case 0: {
        // Raw bytes, which can name neither the document nor a request of
        // the sequence. Three line ends after them end a header line they
        // leave open and the headers, so that content they announce begins
        // before the next message and is cut at its header.
        std::string raw = p.substr(std::min<size_t>(1, p.size()));
        for (size_t k = 0; k < raw.size(); ++k) {
          // Neither a 'z' nor the JSON escape of one (\u007a).
          if (raw[k] == 'z') raw[k] = 'y';
          if ((raw[k] == 'a' || raw[k] == 'A') && k >= 3 && raw.compare(k - 3, 3, "007") == 0) raw[k] = 'b';
        }
        f.server.Receive(raw + "\r\n\r\n\r\n");
        break;
      }
      case 1: {
        const grammatik::Range range{{static_cast<uint32_t>(At(p, 1) % 16), static_cast<uint32_t>(At(p, 2) % 64)},
                                     {static_cast<uint32_t>(At(p, 3) % 16), static_cast<uint32_t>(At(p, 4) % 64)}};
        f.mirror.Replace(range, text, f.encoding);
        f.mirror.set_version(++version);
        f.Notify("textDocument/didChange", {{"textDocument", {{"uri", kUri}, {"version", version}}},
                                            {"contentChanges", {{{"range", grammatik::ToJson(range)}, {"text", text}}}}});
        break;
      }
      case 2: {
        Json params = {{"textDocument", {{"uri", kUri}}},
                       {"position", PositionJson(At(p, 2), At(p, 3))},
                       {"newName", text},
                       {"context", {{"includeDeclaration", (At(p, 4) & 1) != 0}}},
                       {"range", {{"start", PositionJson(At(p, 2), At(p, 3))}, {"end", PositionJson(At(p, 4), At(p, 3))}}}};
        f.Request(kMethods[At(p, 1) % std::size(kMethods)], std::move(params));
        break;
      }
      case 3:
        f.mirror.SetText(text);
        f.mirror.set_version(++version);
        f.Notify("textDocument/didChange",
                 {{"textDocument", {{"uri", kUri}, {"version", version}}}, {"contentChanges", {{{"text", text}}}}});
        break;
      case 4:
        f.Notify("$/cancelRequest", {{"id", "fz-" + std::to_string(f.next_id - 1 - At(p, 1) % 3)}});
        break;
      case 5:
        f.Notify("workspace/didChangeConfiguration",
                 {{"settings", {{"warnings", {At(p, 1) & 1 ? "-Werror" : "-Wno-unerreichbar"}}}}});
        break;
    }
    if (At(p, 0) & 0x40) f.Work();
    // Raw bytes may say "exit": what was asked before needs no answer then.
    if (f.server.ended()) return 0;
  }
  f.Request("shutdown", nullptr);
  f.Notify("exit", nullptr);
  f.Work();
  Check(f.server.ended());
  for (const auto& [id, answers] : f.asked) Check(answers == 1);
  return 0;
}
