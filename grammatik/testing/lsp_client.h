// SPDX-License-Identifier: MIT
// Test support of the language server: a client in memory that frames its
// messages, hands them to a server and keeps every message the server sent.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grammatik/lsp_framing.h"
#include "grammatik/lsp_server.h"

namespace grammatik::testing {

struct LspClient {
  LspClient()
      : server(LspHost{[this](std::string_view frame) { Take(frame); },
                       [this](const std::string& path) -> std::optional<std::string> {
                         const auto it = files.find(path);
                         if (it == files.end()) return std::nullopt;
                         return it->second;
                       }}) {}

  /// Hands `bytes` to the server as they are.
  void Raw(std::string_view bytes) { server.Receive(bytes); }
  void Request(const Json& id, const std::string& method, Json params) {
    Json m = {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}};
    if (!params.is_null()) m["params"] = std::move(params);
    Raw(FrameOf(m.dump()));
  }
  void Notify(const std::string& method, Json params) {
    Json m = {{"jsonrpc", "2.0"}, {"method", method}};
    if (!params.is_null()) m["params"] = std::move(params);
    Raw(FrameOf(m.dump()));
  }
  /// initialize with the capabilities a full client has, positions in
  /// UTF-8 when `utf8`, then initialized.
  void Initialize(int id = 1, bool utf8 = false, Json options = nullptr) {
    Json caps = {
        {"textDocument",
         {{"publishDiagnostics", {{"relatedInformation", true}, {"tagSupport", {{"valueSet", {1, 2}}}}}},
          {"hover", {{"contentFormat", {"markdown", "plaintext"}}}}}},
        {"workspace", {{"workspaceEdit", {{"documentChanges", true}}}}},
    };
    if (utf8) caps["general"]["positionEncodings"] = {"utf-8", "utf-16"};
    Json params = {{"capabilities", caps}};
    if (!options.is_null()) params["initializationOptions"] = std::move(options);
    Request(id, "initialize", params);
    Notify("initialized", Json::object());
  }
  void Open(const std::string& uri, const std::string& text, const std::string& language = "grammatik") {
    Notify("textDocument/didOpen",
           {{"textDocument", {{"uri", uri}, {"languageId", language}, {"version", 1}, {"text", text}}}});
  }
  void Change(const std::string& uri, int version, Json changes) {
    Notify("textDocument/didChange",
           {{"textDocument", {{"uri", uri}, {"version", version}}}, {"contentChanges", std::move(changes)}});
  }
  void Work() { server.Work(); }
  void EndOfInput() {
    server.EndOfInput();
    server.Work();
  }
  /// The answer to request `id`, or null.
  Json Answer(const Json& id) const {
    for (const Json& m : sent)
      if (m.contains("id") && m["id"] == id && !m.contains("method")) return m;
    return nullptr;
  }
  /// The params of every publishDiagnostics for `uri`, in order.
  std::vector<Json> Published(const std::string& uri) const {
    std::vector<Json> out;
    for (const Json& m : sent)
      if (m.value("method", "") == "textDocument/publishDiagnostics" && m["params"]["uri"] == uri)
        out.push_back(m["params"]);
    return out;
  }

  void Take(std::string_view frame) {
    output.Feed(frame);
    while (auto f = output.Next()) sent.push_back(Json::parse(f->body));
  }

  /// Files the server may read, by path.
  std::map<std::string, std::string> files;
  /// Every message the server sent, in order.
  std::vector<Json> sent;
  FrameReader output;
  LspServer server;
};

}  // namespace grammatik::testing
