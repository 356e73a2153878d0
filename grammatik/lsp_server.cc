// SPDX-License-Identifier: MIT
#include "grammatik/lsp_server.h"

#include <cctype>
#include <utility>

#include "common/utf8.h"
#include "grammatik/lsp_diagnostics.h"
#include "grammatik/lsp_features.h"

#ifndef GW_VERSION
// Turns an editor's byte stream into answers and diagnostics for open grammars. Receive cuts the
// bytes into messages and queues them, noting cancels and counting document changes before their
// turn comes. Work then takes the messages in order; Handle checks the envelope and passes each to
// the request or the notification side. Notifications alter the documents and settings, while
// requests read them through an analysis made on demand and kept with its document. Once the queue
// is empty, PublishDirty reports on the documents marked dirty. Features are answered only between
// initialize and shutdown.
#define GW_VERSION "0"
#endif

namespace grammatik {
namespace {

// Announcing this kind lets the client send ranged edits; DidChange also takes a change without a
// range, as the whole new text.
constexpr int kSyncIncremental = 2;
constexpr int kMessageWarning = 2;

bool EndsWithBgr(std::string_view uri) {
  if (uri.size() < 4) return false;
  // The length test above keeps this substr in bounds. Case is ignored, so ".Bgr" counts too.
  const std::string_view tail = uri.substr(uri.size() - 4);
  // The cast matters: tolower is undefined for a negative char, and a URI may hold bytes above
  // 127.
  return tail[0] == '.' && std::tolower(static_cast<unsigned char>(tail[1])) == 'b' &&
         std::tolower(static_cast<unsigned char>(tail[2])) == 'g' &&
         std::tolower(static_cast<unsigned char>(tail[3])) == 'r';
}

// The id of a message: a number or a string; nullopt for anything else.
bool IsValidId(const Json& id) { return id.is_string() || id.is_number_integer(); }

// The text that stands for an id among the cancelled ones.
std::string IdKey(const Json& id) { return id.dump(); }

// The URI of the document a message's params name, or empty.
std::string UriOf(const Json& params) {
  // Every step is tested instead of thrown on, because Receive calls this outside any try block,
  // on messages nobody has checked yet.
  if (!params.is_object()) return {};
  const auto doc = params.find("textDocument");
  if (doc == params.end() || !doc->is_object()) return {};
  const auto uri = doc->find("uri");
  if (uri == doc->end() || !uri->is_string()) return {};
  return uri->get<std::string>();
}

// True only when the path leads through objects to the boolean true. A missing key, a non-object
// on the way or a value such as 1 counts as not offered.
bool Offers(const Json& capabilities, std::initializer_list<const char*> path) {
  const Json* at = &capabilities;
  for (const char* key : path) {
    if (!at->is_object()) return false;
    const auto it = at->find(key);
    if (it == at->end()) return false;
    at = &*it;
  }
  return at->is_boolean() && at->get<bool>();
}

// The result points into `object` and lives no longer than it does. Nullptr means that a key was
// missing or that something on the way was no object.
const Json* Find(const Json& object, std::initializer_list<const char*> path) {
  const Json* at = &object;
  for (const char* key : path) {
    if (!at->is_object()) return nullptr;
    const auto it = at->find(key);
    if (it == at->end()) return nullptr;
    at = &*it;
  }
  return at;
}

// Takes the nullptr of a failed Find as an empty array, so the two can be nested without a check
// between them.
bool ArrayHolds(const Json* array, const Json& value) {
  if (array == nullptr || !array->is_array()) return false;
  for (const Json& item : *array)
    if (item == value) return true;
  return false;
}

}  // namespace

// One of the two is enough. The languageId must match exactly, the ending in any case. DidOpen
// stores the result, so it holds for as long as the document stays open.
bool IsGrammarDocument(std::string_view uri, std::string_view language_id) {
  return language_id == "grammatik" || EndsWithBgr(uri);
}

std::optional<std::string> PathOfFileUri(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  // A URI shorter than the scheme is no problem: substr then yields what there is, and the
  // comparison fails.
  if (uri.substr(0, kScheme.size()) != kScheme) return std::nullopt;
  uri.remove_prefix(kScheme.size());
  // file://host/path: only the local host.
  const size_t slash = uri.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view host = uri.substr(0, slash);
  if (!host.empty() && host != "localhost") return std::nullopt;
  uri.remove_prefix(slash);
  std::string path;
  for (size_t i = 0; i < uri.size(); ++i) {
    // The value of a hex digit, or -1, which the test below uses to tell a real escape from a
    // stray percent sign.
    const auto hex = [](char c) {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    // "%20" becomes 2 * 16 + 0 = 32, a space. An escape cut short by the end or with a wrong digit
    // is kept as it stands.
    if (uri[i] == '%' && i + 2 < uri.size() && hex(uri[i + 1]) >= 0 && hex(uri[i + 2]) >= 0) {
      path.push_back(static_cast<char>(hex(uri[i + 1]) * 16 + hex(uri[i + 2])));
      i += 2;
    } else {
      path.push_back(uri[i]);
    }
  }
  return path;
}

LspServer::LspServer(LspHost host) : host_(std::move(host)) {}

// Nothing is answered here. The whole input is read first, so that a cancel or a change is on
// record before Work reaches the requests queued ahead of it.
void LspServer::Receive(std::string_view bytes) {
  frames_.Feed(bytes);
  while (std::optional<Frame> frame = frames_.Next()) {
    Queued q;
    if (!frame->ok) {
      q.readable = false;
    } else {
      // With exceptions switched off, bad JSON comes back as a discarded value; it is queued as
      // unreadable so that its error answer keeps its place in the order.
      q.message = Json::parse(frame->body, nullptr, false);
      if (q.message.is_discarded()) q.readable = false;
    }
    if (q.readable && q.message.is_object()) {
      const auto method = q.message.find("method");
      const auto params = q.message.find("params");
      if (method != q.message.end() && method->is_string() && params != q.message.end()) {
        // A reference into q.message, valid only until q is moved into the queue below.
        const std::string& name = method->get_ref<const std::string&>();
        if (name == "$/cancelRequest" && params->is_object() && params->contains("id"))
          cancelled_.insert(IdKey((*params)["id"]));
        // A close counts like a change: a request waiting ahead of it would also answer for a
        // state that is already gone.
        if (name == "textDocument/didChange" || name == "textDocument/didClose") {
          q.changes = UriOf(*params);
          // Each queued message with a non-empty `changes` adds exactly one here, and Work takes
          // exactly one off. The two must stay in step, or requests for the document would go on
          // being refused.
          if (!q.changes.empty()) ++changes_pending_[q.changes];
        }
      }
    }
    queue_.push_back(std::move(q));
  }
}

void LspServer::EndOfInput() { ended_ = true; }

void LspServer::Work() {
  while (!queue_.empty()) {
    Queued q = std::move(queue_.front());
    queue_.pop_front();
    // Counted down before the message is handled, whether or not it proves valid. The entry goes
    // at zero because HandleRequest asks only whether one exists: with two changes queued it goes
    // from 2 to 1, then vanishes.
    if (!q.changes.empty() && --changes_pending_[q.changes] == 0) changes_pending_.erase(q.changes);
    Handle(q);
    // After exit nothing more is read; what is queued is dropped.
    if (exit_seen_) {
      // Queue and counts are emptied together, since a count without its message would never come
      // down.
      queue_.clear();
      changes_pending_.clear();
      return;
    }
  }
  // Reached only with an empty queue, so several edits in one batch cost one analysis and one
  // publication. After exit nothing is published.
  PublishDirty();
}

void LspServer::Handle(Queued& q) {
  if (!q.readable) {
    // The id of such a message is unknown, so the answer carries null.
    RespondError(nullptr, lsp_error::kParseError, "die Nachricht ist kein JSON oder ihr Kopf ist falsch");
    return;
  }
  Json& m = q.message;
  if (!m.is_object()) {
    RespondError(nullptr, lsp_error::kInvalidRequest,
                 m.is_array() ? "Stapel von Nachrichten gibt es im Sprachserver-Protokoll nicht"
                              : "eine Nachricht ist ein JSON-Objekt");
    return;
  }
  const auto id = m.find("id");
  const auto method = m.find("method");
  const bool has_id = id != m.end();
  // An explicit null id fails here too, as does a fraction. The faulty id is not echoed.
  if (has_id && !IsValidId(*id)) {
    RespondError(nullptr, lsp_error::kInvalidRequest, "die id ist keine Zahl und keine Zeichenkette");
    return;
  }
  const Json reply_id = has_id ? *id : Json(nullptr);
  if (method == m.end()) {
    // An answer of the client: the server asks it nothing, so it is passed
    // over.
    if (has_id && (m.contains("result") || m.contains("error"))) return;
    RespondError(reply_id, lsp_error::kInvalidRequest, "method fehlt");
    return;
  }
  const auto version = m.find("jsonrpc");
  // Comparing the JSON value itself also covers a version that is no string. Without an id there
  // is nobody to answer, so the message is dropped silently.
  if (!method->is_string() || version == m.end() || *version != "2.0") {
    if (has_id) RespondError(reply_id, lsp_error::kInvalidRequest, "keine Nachricht von JSON-RPC 2.0");
    return;
  }
  // The params are handed on in place, not copied: a didOpen's carry the
  // whole text, which the document then takes over.
  Json no_params;
  // Missing params are passed on as null, so the handlers see one form for "none".
  const auto params_it = m.find("params");
  Json& params = params_it == m.end() ? no_params : *params_it;
  if (!params.is_null() && !params.is_object() && !params.is_array()) {
    if (has_id) RespondError(reply_id, lsp_error::kInvalidRequest, "params ist kein Objekt und kein Feld");
    return;
  }
  // The id alone decides, not the method's name: a shutdown sent without an id is a notification,
  // and passes without effect.
  if (has_id)
    HandleRequest(reply_id, method->get<std::string>(), params);
  else
    HandleNotification(method->get<std::string>(), params);
}

void LspServer::HandleRequest(const Json& id, const std::string& method, const Json& params) {
  // The cancel is used up with this answer; left in the set, it would also hit a later request
  // with the same id. Keys are JSON text, so 1 and "1" stay apart.
  if (const auto it = cancelled_.find(IdKey(id)); it != cancelled_.end()) {
    cancelled_.erase(it);
    RespondError(id, lsp_error::kRequestCancelled, "abgebrochen");
    return;
  }
  // Asked before the handshake test and the method lookup, so after shutdown even an unknown
  // method gets this error.
  if (shutdown_) {
    RespondError(id, lsp_error::kInvalidRequest, "nach shutdown nimmt der Server keine Anfrage mehr an");
    return;
  }
  if (!initialized_ && method != "initialize") {
    RespondError(id, lsp_error::kServerNotInitialized, "erst initialize");
    return;
  }
  const std::string uri = UriOf(params);
  // A change further back in the queue means that the client's text has moved on; an answer with
  // positions in the older text would be stale.
  if (!uri.empty() && changes_pending_.count(uri) > 0) {
    RespondError(id, lsp_error::kContentModified, "das Dokument hat sich inzwischen geaendert");
    return;
  }
  static const std::map<std::string, Handler, std::less<>> kRequests = {
      {"initialize", &LspServer::Initialize},
      {"shutdown", &LspServer::Shutdown},
  };
  // The lifecycle requests come from the table above, the others from FeatureHandler; only when
  // both know nothing is the method unknown.
  const auto handler = kRequests.find(method);
  const auto feature = FeatureHandler(method);
  if (handler == kRequests.end() && feature == nullptr) {
    RespondError(id, lsp_error::kMethodNotFound, "unbekannte Anfrage " + method);
    return;
  }
  try {
    if (handler != kRequests.end()) {
      // The result is complete before Respond sends anything, so a handler that throws leads to
      // one error answer and not to two.
      Respond(id, (this->*(handler->second))(params));
    } else {
      // A document that is not open or no grammar is no error: the client gets a null result.
      Open* open = GrammarOf(params);
      if (open == nullptr) {
        Respond(id, nullptr);
        return;
      }
      // The analysis is handed over by reference, the counts as a callback, so that only features
      // that ask pay for them. CountsOf finds the analysis current and leaves that reference
      // valid.
      const FeatureContext context{open->document, AnalysisOf(*open), settings_, client_, host_.fs, WordClassesPath(),
                                   [this, open] { return CountsOf(*open); }};
      Respond(id, feature(context, params));
    }
  } catch (const LspError& e) {
    RespondError(id, e.code, e.what());
  } catch (const Json::exception& e) {
    RespondError(id, lsp_error::kInvalidParams, e.what());
  }
}

void LspServer::HandleNotification(const std::string& method, Json& params) {
  // Exit and cancel come before the state test below, because both must work at any time, even
  // before initialize.
  if (method == "exit") {
    exit_seen_ = true;
    return;
  }
  if (method == "$/cancelRequest") {
    // Its request has been answered by now, or was never made.
    if (params.is_object() && params.contains("id")) cancelled_.erase(IdKey(params["id"]));
    return;
  }
  // A dropped change upsets no count, as Work has already taken it off.
  if (!initialized_ || shutdown_) return;
  try {
    if (method == "textDocument/didOpen") {
      DidOpen(params);
    } else if (method == "textDocument/didChange") {
      DidChange(params);
    } else if (method == "textDocument/didClose") {
      DidClose(params);
    } else if (method == "workspace/didChangeConfiguration") {
      DidChangeConfiguration(params);
    }
    // initialized, didSave, $/setTrace and every other notification need
    // nothing.
  } catch (const LspError&) {
    // A notification gets no answer: a malformed one is passed over.
  } catch (const Json::exception&) {
  }
}

void LspServer::Send(const Json& message) {
  // The replace handler puts a substitute character for invalid UTF-8, where dump would otherwise
  // throw in the middle of answering.
  host_.send(FrameOf(message.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

void LspServer::Respond(const Json& id, Json result) {
  Send({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

void LspServer::RespondError(const Json& id, int code, const std::string& message) {
  Send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

void LspServer::Notify(const std::string& method, Json params) {
  Send({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
}

Json LspServer::Initialize(const Json& params) {
  // Thrown errors reach the client through HandleRequest. As initialized_ is set only further
  // down, a failed initialize can be repeated.
  if (initialized_) throw LspError(lsp_error::kInvalidRequest, "initialize kam schon");
  if (!params.is_object()) throw LspError(lsp_error::kInvalidParams, "params von initialize fehlen");
  // Must outlive `caps`, which may refer to it for the rest of the method.
  const Json empty = Json::object();
  const auto caps_it = params.find("capabilities");
  const Json& caps = caps_it != params.end() && caps_it->is_object() ? *caps_it : empty;
  // UTF-8 is taken wherever it stands in the client's list; otherwise UTF-16, the protocol's
  // default. DidChange reads ranges in this encoding.
  client_.encoding = ArrayHolds(Find(caps, {"general", "positionEncodings"}), "utf-8") ? PositionEncoding::kUtf8
                                                                                      : PositionEncoding::kUtf16;
  client_.related_information = Offers(caps, {"textDocument", "publishDiagnostics", "relatedInformation"});
  client_.unnecessary_tag = ArrayHolds(Find(caps, {"textDocument", "publishDiagnostics", "tagSupport", "valueSet"}), 1);
  client_.document_changes = Offers(caps, {"workspace", "workspaceEdit", "documentChanges"});
  client_.multiline_tokens = Offers(caps, {"textDocument", "semanticTokens", "multilineTokenSupport"});
  client_.hover_markdown = ArrayHolds(Find(caps, {"textDocument", "hover", "contentFormat"}), "markdown");
  // The options are read directly, without the "grammatik" wrapper that a later configuration
  // change may have.
  if (const auto options = params.find("initializationOptions"); options != params.end()) TakeSettings(*options);
  initialized_ = true;

  Json capabilities = {
      {"positionEncoding", client_.encoding == PositionEncoding::kUtf8 ? "utf-8" : "utf-16"},
      {"textDocumentSync", {{"openClose", true}, {"change", kSyncIncremental}}},
  };
  AddFeatureCapabilities(capabilities);
  return {{"capabilities", std::move(capabilities)}, {"serverInfo", {{"name", "grammatik"}, {"version", GW_VERSION}}}};
}

Json LspServer::Shutdown(const Json&) {
  // Only the flag is set: the server goes on until exit or the end of input, and the flag then
  // makes the exit status 0.
  shutdown_ = true;
  return nullptr;
}

void LspServer::DidOpen(Json& params) {
  const Json& doc = Member(params, "textDocument");
  const std::string& uri = StringOf(Member(doc, "uri"));
  const std::string& language = StringOf(Member(doc, "languageId"));
  const Json& version = Member(doc, "version");
  if (!version.is_number_integer()) throw LspError(lsp_error::kInvalidParams, "version");
  // Called for its check alone; the result is not used.
  StringOf(Member(doc, "text"));
  // The text is taken out of the message rather than copied.
  std::string& text = params["textDocument"]["text"].get_ref<std::string&>();
  // Moving the text out leaves `uri` and `language` intact, which refer to other strings of the
  // same message. Dirty starts as true, so a fresh document gets its diagnostics.
  Open open{TextDocument(uri, language, version.get<int64_t>(), std::move(text)),
            IsGrammarDocument(uri, language), std::nullopt, std::nullopt, true};
  // emplace leaves an existing key untouched, so a second didOpen for the same URI would otherwise
  // keep the old text.
  documents_.erase(uri);
  documents_.emplace(uri, std::move(open));
  // Judged by the URI's ending only: a document that is a grammar just by its languageId is not
  // looked up on disk.
  if (EndsWithBgr(uri)) WarnOfUtf8OnDisk(uri);
}

void LspServer::DidChange(const Json& params) {
  const Json& doc = Member(params, "textDocument");
  const auto it = documents_.find(StringOf(Member(doc, "uri")));
  if (it == documents_.end()) return;
  Open& open = it->second;
  // The analysis of the version before goes first, so that it is not held
  // beside the text as it changes.
  open.analysis.reset();
  open.counts.reset();
  const Json& changes = Member(params, "contentChanges");
  if (!changes.is_array()) throw LspError(lsp_error::kInvalidParams, "contentChanges");
  // The order counts: each range refers to the text as the changes before it in the list have left
  // it.
  for (const Json& change : changes) {
    const std::string& text = StringOf(Member(change, "text"));
    if (const auto range = change.find("range"); range != change.end())
      open.document.Replace(RangeFrom(*range), text, client_.encoding);
    else
      open.document.SetText(text);
  }
  // Without a version the old number stays; the analysis is made anew all the same, since it was
  // dropped above.
  if (const auto version = doc.find("version"); version != doc.end() && version->is_number_integer())
    open.document.set_version(version->get<int64_t>());
  open.dirty = true;
}

void LspServer::DidClose(const Json& params) {
  const std::string& uri = StringOf(Member(Member(params, "textDocument"), "uri"));
  const auto it = documents_.find(uri);
  if (it == documents_.end()) return;
  // Read before the erase, which makes `it` invalid. `uri` belongs to the message and survives.
  const bool grammar = it->second.grammar;
  documents_.erase(it);
  // The client shows the last published list until it gets another, so an empty one is needed.
  if (grammar) Notify("textDocument/publishDiagnostics", ClearedDiagnostics(uri));
}

void LspServer::DidChangeConfiguration(const Json& params) {
  const Json& settings = Member(params, "settings");
  const Json* own = Find(settings, {"grammatik"});
  // Accepts the settings under the key "grammatik" or bare.
  TakeSettings(own != nullptr ? *own : settings);
  for (auto& [uri, open] : documents_) {
    // Another word-class file counts anew.
    open.counts.reset();
    // The analysis itself is kept; the settings enter only when its diagnostics are published.
    if (open.grammar) open.dirty = true;
  }
}

void LspServer::TakeSettings(const Json& settings) {
  if (!settings.is_object()) return;
  if (const auto classes = settings.find("wordClasses"); classes != settings.end() && classes->is_string())
    settings_.word_classes = classes->get<std::string>();
  if (const auto warnings = settings.find("warnings"); warnings != settings.end() && warnings->is_array()) {
    // A list replaces the former one entirely, so both results start from nothing. Settings
    // without a list leave them as they were.
    settings_.warnings_are_errors = false;
    settings_.silenced.reset();
    for (const Json& w : *warnings) {
      if (!w.is_string()) continue;
      std::string_view value = w.get_ref<const std::string&>();
      // Both spellings end alike: "-Wno-unerreichbar" and "no-unerreichbar" silence the category
      // "unerreichbar". Names matching no category have no effect.
      if (value.starts_with("-W")) value.remove_prefix(2);
      if (value == "error") settings_.warnings_are_errors = true;
      if (!value.starts_with("no-")) continue;
      for (size_t i = 0; i < kCategories.size(); ++i)
        if (kCategories[i].name == value.substr(3)) settings_.silenced.set(i);
    }
  }
}

void LspServer::WarnOfUtf8OnDisk(const std::string& uri) {
  // An unset std::function would throw when called.
  if (!host_.read_file) return;
  const std::optional<std::string> path = PathOfFileUri(uri);
  if (!path) return;
  // The file's own bytes are needed: the text in didOpen has come through JSON and no longer shows
  // how the file is stored.
  const std::optional<std::string> bytes = host_.read_file(*path);
  if (!bytes || !common::FirstUtf8Sequence(*bytes)) return;
  Notify("window/showMessage",
         {{"type", kMessageWarning},
          {"message", *path + " ist in UTF-8 gespeichert, die Grammatikwerkzeuge lesen Codepage 437: "
                              "die Datei im Editor als cp437 oeffnen oder mit iconv -f UTF-8 -t CP437 umwandeln"}});
}

LspServer::Open* LspServer::GrammarOf(const Json& params) {
  const std::string uri = UriOf(params);
  if (uri.empty()) throw LspError(lsp_error::kInvalidParams, "textDocument.uri fehlt");
  const auto it = documents_.find(uri);
  // The pointer returned stays valid until the document is closed or opened again, as a std::map
  // does not move its entries.
  if (it == documents_.end() || !it->second.grammar) return nullptr;
  return &it->second;
}

const Analysis& LspServer::AnalysisOf(Open& open) {
  if (!open.analysis || open.analysis->version != open.document.version()) {
    // The analysis of an older version, if one is still held, goes before
    // the new one is made.
    open.analysis.reset();
    open.analysis = Analyse(open.document);
    // Counts belong to one analysis and must never outlive it.
    open.counts.reset();
  }
  return *open.analysis;
}

const SyllableCounts* LspServer::CountsOf(Open& open) {
  const Analysis& analysis = AnalysisOf(open);
  if (!open.counts) {
    // The outer optional says "already tried", the inner one holds the result. Filling the outer
    // first means that a document without counts is not tried again at each request.
    open.counts.emplace();
    if (host_.fs != nullptr && !analysis.has_errors) *open.counts = CountSyllables(analysis, *host_.fs, WordClassesPath());
  }
  return *open.counts ? &**open.counts : nullptr;
}

std::string LspServer::WordClassesPath() const {
  return settings_.word_classes.empty() ? host_.installed_word_classes : settings_.word_classes;
}

void LspServer::PublishDirty() {
  for (auto& [uri, open] : documents_) {
    if (!open.dirty) continue;
    // Cleared for every document, grammar or not, so that each change is looked at once.
    open.dirty = false;
    if (!open.grammar) continue;
    Notify("textDocument/publishDiagnostics", PublishedDiagnostics(open.document, AnalysisOf(open), settings_, client_));
  }
}

}  // namespace grammatik
