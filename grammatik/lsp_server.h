// SPDX-License-Identifier: MIT
// The language server: JSON-RPC 2.0 over the base protocol's frames, the
// lifecycle (initialize, initialized, shutdown, exit), the documents the
// client has open, and the dispatch of every request to its feature.
//
// The server is single-threaded and reads ahead: the frames that have come
// are queued, and a request is answered only when its turn comes, so that
// a $/cancelRequest or a change of its document that came after it is
// known then (RequestCancelled, ContentModified). Diagnostics are published
// once the queue is empty, for the latest version of each changed document.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "common/filesystem.h"
#include "grammatik/lsp_analysis.h"
#include "grammatik/lsp_document.h"
#include "grammatik/lsp_framing.h"
#include "grammatik/lsp_protocol.h"

namespace grammatik {

/// What the server needs from its surroundings.
struct LspHost {
  /// Writes one framed message.
  std::function<void(std::string_view frame)> send;
  /// The bytes of the file at `path`, or nullopt when it cannot be read:
  /// for the warning about a grammar saved as UTF-8.
  std::function<std::optional<std::string>(const std::string& path)> read_file;
  /// The file system the word-class file is read from, for the syllable
  /// counts and for the definition of a word class; nullptr for none.
  common::FileSystem* fs = nullptr;
  /// The installed word-class file, as grammatik bauen finds it: the one
  /// taken when the settings name none.
  std::string installed_word_classes;
};

class LspServer {
 public:
  explicit LspServer(LspHost host);

  /// Takes bytes as they came from the client.
  void Receive(std::string_view bytes);
  /// The client's input has ended.
  void EndOfInput();
  /// Handles every queued message, then publishes the diagnostics of the
  /// documents that changed.
  void Work();

  /// True once `exit` came, or the input ended.
  bool ended() const { return ended_ || exit_seen_; }
  /// The exit status: 0 after shutdown and exit, 1 otherwise.
  int exit_status() const { return shutdown_ ? 0 : 1; }

 private:
  /// One document the client has open.
  struct Open {
    TextDocument document;
    /// It is a grammar: its languageId is "grammatik" or its URI ends in
    /// ".bgr".
    bool grammar = false;
    /// Its analysis, for the version it names.
    std::optional<Analysis> analysis;
    /// The syllable counts of that analysis once asked for: nullopt inside
    /// when there are none.
    std::optional<std::optional<SyllableCounts>> counts;
    /// Its diagnostics are to be published.
    bool dirty = false;
  };
  /// One message taken from the input.
  struct Queued {
    /// Null for a frame that could not be read: a wrong header, or content
    /// that is no JSON.
    Json message;
    bool readable = true;
    /// The document whose change it brings, counted in changes_pending_.
    std::string changes;
  };
  using Handler = Json (LspServer::*)(const Json& params);

  void Handle(Queued& queued);
  void HandleRequest(const Json& id, const std::string& method, const Json& params);
  void HandleNotification(const std::string& method, Json& params);
  void Respond(const Json& id, Json result);
  void RespondError(const Json& id, int code, const std::string& message);
  void Notify(const std::string& method, Json params);
  void Send(const Json& message);
  void PublishDirty();

  Json Initialize(const Json& params);
  Json Shutdown(const Json& params);
  void DidOpen(Json& params);
  void DidChange(const Json& params);
  void DidClose(const Json& params);
  void DidChangeConfiguration(const Json& params);
  void TakeSettings(const Json& settings);
  void WarnOfUtf8OnDisk(const std::string& uri);

  /// The open grammar document of a request's params, analysed;
  /// nullptr when it is not open or no grammar.
  Open* GrammarOf(const Json& params);
  const Analysis& AnalysisOf(Open& open);
  /// The syllable counts of the document's analysis, made once; nullptr
  /// when there are none.
  const SyllableCounts* CountsOf(Open& open);
  /// The word-class file the settings name, else the installed one.
  std::string WordClassesPath() const;

  LspHost host_;
  FrameReader frames_;
  std::deque<Queued> queue_;
  /// Requests whose $/cancelRequest came, by their id's JSON text.
  std::set<std::string> cancelled_;
  /// For each document, the changes queued and not yet applied.
  std::map<std::string, int> changes_pending_;
  std::map<std::string, Open> documents_;
  ClientFacts client_;
  LspSettings settings_;
  bool initialized_ = false;
  bool shutdown_ = false;
  /// The input ended.
  bool ended_ = false;
  /// `exit` came.
  bool exit_seen_ = false;
};

/// True when a document of `uri` and `language_id` is a grammar.
bool IsGrammarDocument(std::string_view uri, std::string_view language_id);

/// The path of a "file:" URI, percent escapes decoded; nullopt for any
/// other URI.
std::optional<std::string> PathOfFileUri(std::string_view uri);

}  // namespace grammatik
