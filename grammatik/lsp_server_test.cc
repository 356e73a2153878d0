// SPDX-License-Identifier: MIT
#include "grammatik/lsp_server.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "grammatik/lsp_framing.h"
#include "grammatik/testing/lsp_client.h"

namespace grammatik {
namespace {

using testing::LspClient;

// Drives the server through a test client that queues requests, notifications and raw bytes and
// collects what the server sends. The order of calls matters: messages sent before one Work are
// read together, which is how cancels, overtaken requests and merged edits are brought about. The
// tests cover the lifecycle, error answers, position encodings, diagnostics, settings, the warning
// about UTF-8 files and the decoding of file URIs. Answer, ErrorCode and the client's Published
// pick the messages to check.
constexpr char kUri[] = "file:///g/KLEIN.BGR";

// Messages with a method are passed over, as they are no answers. Only the first match is
// returned, and null when there is none.
Json Answer(const std::vector<Json>& messages, int id) {
  for (const Json& m : messages)
    if (m.contains("id") && m["id"] == id && !m.contains("method")) return m;
  return nullptr;
}

// Gives 0 for a success and also for the null of a missing answer, so an expected 0 does not by
// itself prove that an answer came.
int ErrorCode(const Json& answer) { return answer.contains("error") ? answer["error"]["code"].get<int>() : 0; }

TEST(LspServer, LifecycleAndExitStatus) {
  // The status depends on shutdown alone; exit and the end of input are two ways for the server to
  // end.
  const struct {
    const char* name;
    bool shutdown;
    bool exit;
    int status;
  } cases[] = {
      {"shutdown, exit", true, true, 0},
      {"exit alone", false, true, 1},
      {"end of input without shutdown", false, false, 1},
      {"end of input after shutdown", true, false, 0},
  };
  for (const auto& c : cases) {
    LspClient client;
    client.Initialize();
    if (c.shutdown) client.Request(2, "shutdown", nullptr);
    if (c.exit) client.Notify("exit", nullptr);
    client.Work();
    // Without exit, only the end of the input makes ended() true.
    if (!c.exit) client.EndOfInput();
    EXPECT_TRUE(client.server.ended()) << c.name;
    EXPECT_EQ(client.server.exit_status(), c.status) << c.name;
    if (c.shutdown) {
      EXPECT_TRUE(Answer(client.sent, 2)["result"].is_null()) << c.name;
    }
  }
}

TEST(LspServer, AnswersEveryRequestOnceAndGoesOnAfterErrors) {
  LspClient client;
  // Before initialize: an error for a request, a notification dropped.
  client.Request(1, "textDocument/hover", {{"textDocument", {{"uri", kUri}}}, {"position", {{"line", 0}, {"character", 0}}}});
  // A cancel before initialize, for an id a later request takes.
  client.Notify("$/cancelRequest", {{"id", 12}});
  client.Notify("textDocument/didOpen",
                {{"textDocument", {{"uri", kUri}, {"languageId", "grammatik"}, {"version", 1}, {"text", "A a #"}}}});
  // This and the next three messages have no usable id, so they are answered with a null id and
  // gathered in null_ids below. The first two fail as JSON and as a header.
  client.Raw(FrameOf("{nicht json"));
  client.Raw("Content-Length: viele\r\n\r\n{}");
  // A batch is refused as a whole: the shutdown inside it must not take effect, and its id 5 never
  // appears among the answers.
  client.Raw(FrameOf("[{\"jsonrpc\":\"2.0\",\"id\":5,\"method\":\"shutdown\"}]"));
  client.Raw(FrameOf("{\"jsonrpc\":\"2.0\",\"id\":{},\"method\":\"shutdown\"}"));
  // Here the id is valid and only the method is not, so the error carries the id 6.
  client.Raw(FrameOf("{\"jsonrpc\":\"2.0\",\"id\":6,\"method\":7}"));
  client.Initialize(10);
  client.Request(11, "initialize", {{"capabilities", Json::object()}});
  // Expected as an unknown method and not as cancelled: handling the early cancel for 12 took it
  // out of the set, even before initialize.
  client.Request(12, "gibt/esNicht", nullptr);
  client.Notify("gibt/esAuchNicht", nullptr);
  client.Request(14, "shutdown", nullptr);
  client.Request(15, "shutdown", nullptr);
  client.Notify("exit", nullptr);
  // Queued behind exit and therefore dropped; 16 is missing from the expected answers.
  client.Request(16, "shutdown", nullptr);
  client.Work();

  // Compared as a whole map, so an answer too many fails as well as one too few. 0 stands for
  // success.
  const std::map<int, int> expected = {
      {1, lsp_error::kServerNotInitialized}, {6, lsp_error::kInvalidRequest}, {10, 0},
      {11, lsp_error::kInvalidRequest},     {12, lsp_error::kMethodNotFound},
      {14, 0},                              {15, lsp_error::kInvalidRequest},
  };
  std::map<int, int> answers;
  std::vector<int> null_ids;
  for (const Json& m : client.sent) {
    if (m.contains("method")) continue;
    // Errors with a null id cannot be told apart by id, so their order is compared instead.
    if (m["id"].is_null()) {
      null_ids.push_back(ErrorCode(m));
      continue;
    }
    const int id = m["id"].get<int>();
    EXPECT_EQ(answers.count(id), 0u) << "answered twice: " << id;
    answers[id] = ErrorCode(m);
  }
  EXPECT_EQ(answers, expected);
  EXPECT_EQ(null_ids, (std::vector<int>{lsp_error::kParseError, lsp_error::kParseError, lsp_error::kInvalidRequest,
                                         lsp_error::kInvalidRequest}));
  // The didOpen before initialize was dropped: no diagnostics.
  for (const Json& m : client.sent) EXPECT_NE(m.value("method", ""), "textDocument/publishDiagnostics");
  EXPECT_EQ(client.server.exit_status(), 0);
}

TEST(LspServer, NegotiatesThePositionEncoding) {
  const struct {
    Json offered;
    const char* chosen;
  } cases[] = {
      {nullptr, "utf-16"},
      {Json::array({"utf-16"}), "utf-16"},
      {Json::array({"utf-32", "utf-8", "utf-16"}), "utf-8"},
  };
  for (const auto& c : cases) {
    LspClient client;
    Json caps = Json::object();
    // For the null case the key is left out altogether, which is how a client without the
    // capability looks.
    if (!c.offered.is_null()) caps["general"]["positionEncodings"] = c.offered;
    client.Request(1, "initialize", {{"capabilities", caps}});
    client.Work();
    EXPECT_EQ(Answer(client.sent, 1)["result"]["capabilities"]["positionEncoding"], c.chosen) << c.offered;
  }
}

TEST(LspServer, CancelledAndOvertakenRequests) {
  LspClient client;
  client.Initialize();
  client.Open(kUri, "A b #\r\n");
  // Opens the document in a batch of its own, so that the next batch holds only the requests, the
  // cancel and the change.
  client.Work();
  // Requests 2 to 4 wait in one queue with the cancel and the change. 2 finds its cancel on
  // record, 3 still has the change behind it, and 4 comes after the change and is answered
  // normally.
  client.Request(2, "textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}});
  client.Notify("$/cancelRequest", {{"id", 2}});
  client.Request(3, "textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}});
  client.Change(kUri, 2, {{{"text", "A c #\r\n"}}});
  client.Request(4, "textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}});
  client.Work();
  // A cancel for an answered request changes nothing, not even an answer to
  // a later request with the same id.
  client.Notify("$/cancelRequest", {{"id", 4}});
  client.Work();
  client.Request(4, "textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}});
  client.Work();
  EXPECT_EQ(ErrorCode(Answer(client.sent, 2)), lsp_error::kRequestCancelled);
  EXPECT_EQ(ErrorCode(Answer(client.sent, 3)), lsp_error::kContentModified);
  // Answer returns only the first match, so both answers with the id 4 are counted by hand.
  int fours = 0;
  for (const Json& m : client.sent)
    if (m.contains("id") && m["id"] == 4) {
      ++fours;
      EXPECT_NE(ErrorCode(m), lsp_error::kRequestCancelled) << m.dump();
    }
  EXPECT_EQ(fours, 2);
}

TEST(LspServer, PublishesDiagnosticsOfTheLatestVersionAndClearsThemOnClose) {
  LspClient client;
  client.Initialize();
  // This text and the next are replaced before the queue is empty, so neither gets diagnostics of
  // its own.
  client.Open(kUri, "A b : 1 | #\r\n");
  // A change without a range replaces the whole text. The new line is 16 characters long, which is
  // where the next edit starts.
  client.Change(kUri, 2, {{{"text", "A _x 1 1 0 0 0 #\r\n"}}});
  // Incremental: a rule B that refers to c, in two changes.
  client.Change(kUri, 3, {{{"range", {{"start", {{"line", 0}, {"character", 16}}}, {"end", {{"line", 0}, {"character", 16}}}}},
                           {"text", " B"}},
                          {{"range", {{"start", {{"line", 0}, {"character", 18}}}, {"end", {{"line", 0}, {"character", 18}}}}},
                           {"text", " c : 1 | #"}}});
  client.Work();
  const std::vector<Json> published = client.Published(kUri);
  // One open and two changes, yet one publication, for version 3.
  ASSERT_EQ(published.size(), 1u);
  EXPECT_EQ(published[0]["version"], 3);
  // c is undefined.
  bool undefined = false;
  for (const Json& d : published[0]["diagnostics"])
    if (d["code"] == "undefinierte-regel") {
      undefined = true;
      // " B" fills columns 16 and 17; the second edit starts at 18, in the text the first has
      // left, with a space, so c stands at 19 and ends before 20.
      EXPECT_EQ(d["range"]["start"], (Json{{"line", 0}, {"character", 19}}));
      EXPECT_EQ(d["range"]["end"], (Json{{"line", 0}, {"character", 20}}));
    }
  EXPECT_TRUE(undefined) << published[0].dump();
  // Leaves only what the close brings for the checks below.
  client.sent.clear();
  client.Notify("textDocument/didClose", {{"textDocument", {{"uri", kUri}}}});
  client.Work();
  const std::vector<Json> cleared = client.Published(kUri);
  ASSERT_EQ(cleared.size(), 1u);
  EXPECT_TRUE(cleared[0]["diagnostics"].empty());
}

TEST(LspServer, OnlyGrammarsAreAnalysed) {
  // The first row is a grammar by its languageId alone, the next two by their ending, whatever its
  // case; the last is neither.
  const struct {
    const char* uri;
    const char* language;
    bool analysed;
  } cases[] = {
      {"file:///a/x.txt", "grammatik", true},
      {"file:///a/X.Bgr", "plaintext", true},
      {"file:///a/x.bgr", "", true},
      {"file:///a/x.gra", "plaintext", false},
  };
  for (const auto& c : cases) {
    LspClient client;
    client.Initialize();
    client.Open(c.uri, "A b #\r\n", c.language);
    client.Work();
    // A grammar gets one publication per batch, another document none at all.
    EXPECT_EQ(client.Published(c.uri).size(), c.analysed ? 1u : 0u) << c.uri;
  }
}

TEST(LspServer, CharactersOutsideCodePage437AndWrongDecoding) {
  // Both encodings must find the same characters; only the columns differ.
  for (const bool utf8 : {false, true}) {
    LspClient client;
    client.Initialize(1, utf8);
    // ä ß 😀 stand before the "€" (outside code page 437); "\xC2\x81" is a
    // C1 control, an ü read as Latin-1.
    client.Open(kUri, "A _\xC3\xA4\xC3\x9F\xF0\x9F\x98\x80\xE2\x82\xAC 0 0 0 0 0 \xC2\x81 #\r\n");
    client.Work();
    const std::vector<Json> published = client.Published(kUri);
    ASSERT_EQ(published.size(), 1u);
    std::vector<std::pair<std::string, uint32_t>> found;
    for (const Json& d : published[0]["diagnostics"])
      if (d["code"] == "cp437" || d["code"] == "kodierung")
        found.emplace_back(d["code"], d["range"]["start"]["character"].get<uint32_t>());
    // The 😀 after "A _ä" and ß (2+2 bytes, 1+1 units), the € after it (4
    // bytes, 2 units).
    const uint32_t emoji = 3 + (utf8 ? 4u : 2u);
    const uint32_t euro = emoji + (utf8 ? 4u : 2u);
    // The € takes 3 bytes or 1 unit, and " 0 0 0 0 0 " takes 11 either way. In UTF-8 the columns
    // are 7, 11 and 14 + 11 = 25, in UTF-16 they are 5, 7 and 8 + 11 = 19.
    const uint32_t control = euro + (utf8 ? 3u : 1u) + 11;
    // The control character is reported twice, under both codes, and the order of the list is part
    // of the check.
    EXPECT_EQ(found, (std::vector<std::pair<std::string, uint32_t>>{
                         {"kodierung", control}, {"cp437", emoji}, {"cp437", euro}, {"cp437", control}}))
        << published[0].dump();
  }
}

TEST(LspServer, SettingsSilenceAndRaiseWarnings) {
  // B is not reachable from the first rule.
  const std::string text = "A _x 1 1 0 0 0 #\r\nB _y 1 1 0 0 0 #\r\n";
  // Options go in with initialize, `change` with a later notification; null means not sent.
  // Severity 1 is an error, 2 a warning.
  const struct {
    const char* name;
    Json options;
    Json change;
    int severity;  // of the "unerreichbar" warning, 0 for none
  } cases[] = {
      {"default", nullptr, nullptr, 2},
      {"-Werror", {{"warnings", {"-Werror"}}}, nullptr, 1},
      {"no-", {{"warnings", {"no-unerreichbar"}}}, nullptr, 0},
      {"changed", nullptr, {{"grammatik", {{"warnings", {"-Wno-unerreichbar"}}}}}, 0},
  };
  for (const auto& c : cases) {
    LspClient client;
    client.Initialize(1, false, c.options);
    client.Open(kUri, text);
    // Sent after the open, so it shows that new settings reach a document already open.
    if (!c.change.is_null()) client.Notify("workspace/didChangeConfiguration", {{"settings", c.change}});
    client.Work();
    const std::vector<Json> published = client.Published(kUri);
    ASSERT_FALSE(published.empty()) << c.name;
    // Stays 0 when the warning is silenced and no diagnostic matches.
    int severity = 0;
    for (const Json& d : published.back()["diagnostics"])
      if (d["code"] == "unerreichbare-regel") {
        severity = d["severity"];
        EXPECT_EQ(d["tags"], Json::array({1})) << c.name;
      }
    EXPECT_EQ(severity, c.severity) << c.name << published.back().dump();
  }
}

TEST(LspServer, WarnsOfAGrammarSavedAsUtf8) {
  for (const bool on_disk_utf8 : {false, true}) {
    LspClient client;
    // The literals are split because a hex escape takes every hex digit that follows: "\x81c"
    // would swallow the c of "che". In code page 437 the single byte 81 is ü.
    client.files["/g/KLEIN.BGR"] = on_disk_utf8 ? "A _K\xC3\xBC" "che 0 0 0 0 0 #\r\n" : "A _K\x81" "che 0 0 0 0 0 #\r\n";
    client.Initialize();
    // The editor's text is the same in both rounds, so only the bytes on disk can make the
    // difference.
    client.Open(kUri, "A _K\xC3\xBC" "che 0 0 0 0 0 #\r\n");
    client.Work();
    int warnings = 0;
    for (const Json& m : client.sent)
      if (m.value("method", "") == "window/showMessage") ++warnings;
    EXPECT_EQ(warnings, on_disk_utf8 ? 1 : 0);
  }
}

TEST(LspServer, FileUris) {
  // "%20" is decoded to a space, and the empty host before the third slash counts as local.
  EXPECT_EQ(PathOfFileUri("file:///home/a%20b/X.BGR"), "/home/a b/X.BGR");
  EXPECT_EQ(PathOfFileUri("file://localhost/X.BGR"), "/X.BGR");
  // Another host's file cannot be named by a local path, hence nullopt, as for a scheme other than
  // file.
  EXPECT_EQ(PathOfFileUri("file://elsewhere/X.BGR"), std::nullopt);
  EXPECT_EQ(PathOfFileUri("untitled:1"), std::nullopt);
}

}  // namespace
}  // namespace grammatik
