// SPDX-License-Identifier: MIT
// The features of the language server on the JSON-RPC level, on one small
// grammar whose third line has an umlaut, ß and an astral character (😀:
// four UTF-8 bytes, two UTF-16 units) in a comment before its first item.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "grammatik/lsp_protocol.h"
#include "grammatik/testing/lsp_client.h"

namespace grammatik {
namespace {

using testing::LspClient;

// Drives the language server through a test client: a grammar is opened, a request is sent, Work
// lets the server handle what is waiting, and the answer is fetched by the request's id. Most
// tests go through Session, which keeps the ids and the position encoding, while those that need
// other client capabilities send initialize themselves. The later tests also put a word-class file
// into the client's file system, since syllable counts and the way to a word class depend on it.
// Expected positions are written out as numbers, counted from 0 for lines and characters alike.
constexpr char kUri[] = "file:///g/GRUSS.BGR";
const std::string kSource =
    "{ Beispiel }\r\n"
    "Gruss\r\n"
    "{\xC3\xA4\xC3\x9F\xF0\x9F\x98\x80}Anrede (numerus-singular) VERB : 1 |\r\n"
    "   _%%hallo 2 2 0 0 0\r\n"
    "#\r\n"
    "Anrede\r\n"
    "   _Herr 1 1 0 0 0\r\n"
    "   _Frau 1 1 ANREDE 0 0\r\n"
    "#\r\n";

// A client with kSource open, in UTF-8 or UTF-16 positions.
struct Session {
  // Initialize takes id 1, so `id` starts there and Ask counts up before it sends. Work runs once
  // here so that the document is open before the first request.
  explicit Session(bool utf8, const std::string& source = kSource) : utf8(utf8) {
    client.Initialize(1, utf8);
    client.Open(kUri, source);
    client.Work();
  }
  // The character of the column `ascii` of line 2 after the wide comment:
  // "{äß😀}" is 5 characters, 6 UTF-16 units and 10 UTF-8 bytes.
  uint32_t Line2(uint32_t column) const { return column + (utf8 ? 5u : 1u); }
  // Gives back the whole answer, with "result" or "error" still in it, so the same call serves
  // tests of success and of refusal. `params` must be an object, since the document is added to it
  // under a key.
  Json Ask(const std::string& method, Json params) {
    params["textDocument"] = {{"uri", kUri}};
    client.Request(++id, method, std::move(params));
    client.Work();
    return client.Answer(id);
  }
  // `extra` carries what a request needs besides the position, such as "newName" or "context".
  // `character` goes out as given, so the caller must already have counted it in the session's
  // encoding.
  Json At(const std::string& method, uint32_t line, uint32_t character, Json extra = Json::object()) {
    extra["position"] = {{"line", line}, {"character", character}};
    return Ask(method, std::move(extra));
  }
  // A range within one line, its end just past the last character: a name of six letters at the
  // line's start is 0 to 6.
  Json Range(uint32_t line, uint32_t from, uint32_t to) const {
    return {{"start", {{"line", line}, {"character", from}}}, {"end", {{"line", line}, {"character", to}}}};
  }

  bool utf8;
  LspClient client;
  int id = 1;
};

TEST(LspFeatures, DefinitionAndReferencesInBothEncodings) {
  for (const bool utf8 : {false, true}) {
    Session s(utf8);
    // From the reference Anrede on line 2 to the rule on line 5.
    const Json definition = s.At("textDocument/definition", 2, s.Line2(5) + 2);
    // The request pointed at the third letter of the reference, yet the answer spans the whole
    // name of the rule.
    EXPECT_EQ(definition["result"]["range"], s.Range(5, 0, 6)) << utf8;
    // A word class leads nowhere without the word-class file, a data token
    // never.
    EXPECT_TRUE(s.At("textDocument/definition", 2, s.Line2(5) + 27)["result"].is_null()) << utf8;
    // Character 15 lies inside ANREDE, which runs from 13 to 19 on that line.
    EXPECT_TRUE(s.At("textDocument/definition", 7, 15)["result"].is_null()) << utf8;
    // The references: the one item, not the data token ANREDE on line 7.
    const Json refs = s.At("textDocument/references", 5, 1, {{"context", {{"includeDeclaration", true}}}});
    // Two are expected because includeDeclaration is set: the definition and the one reference.
    // The definition comes first although it stands further down in the text.
    ASSERT_EQ(refs["result"].size(), 2u) << refs.dump();
    EXPECT_EQ(refs["result"][0]["range"], s.Range(5, 0, 6));
    // The name covers columns 5 to 11, which is 10 to 16 in UTF-8 and 6 to 12 in UTF-16.
    EXPECT_EQ(refs["result"][1]["range"], s.Range(2, s.Line2(5), s.Line2(11)));
    const Json highlight = s.At("textDocument/documentHighlight", 2, s.Line2(6));
    EXPECT_EQ(highlight["result"].size(), 2u);
  }
}

TEST(LspFeatures, SymbolsHoverAndBadParams) {
  Session s(false);
  // The outline has one symbol for each of the two rules, and the alternatives of a rule are its
  // children.
  const Json symbols = s.Ask("textDocument/documentSymbol", Json::object())["result"];
  ASSERT_EQ(symbols.size(), 2u);
  EXPECT_EQ(symbols[0]["name"], "Gruss");
  EXPECT_EQ(symbols[0]["children"].size(), 2u);
  // An alternative is named by its source text up to the bar, without the comment in front of it.
  EXPECT_EQ(symbols[0]["children"][0]["name"], "Anrede (numerus-singular) VERB : 1 |");
  EXPECT_EQ(symbols[1]["children"].size(), 2u);

  // Each part is searched for within the hover text, so the text may say more. The numbers 10 and
  // 11 follow the order in which the two rules are defined, and the file named is GRUSS.GRA
  // although the document is GRUSS.BGR.
  const struct {
    uint32_t line, character;
    const char* part;
  } hovers[] = {
      {1, 2, "Nummer 10 in GRUSS.GRA, 2 Alternativen"},
      {2, s.Line2(5) + 1, "Regel Anrede: Nummer 11"},
      {2, s.Line2(5) + 27, "Wortklasse VERB: Nummer 7"},
      {2, s.Line2(5) + 10, "NUMERUS: Variable 3, 2 Werte - SINGULAR"},
      {3, 6, "Wort mit Marke: HALLO"},
  };
  for (const auto& h : hovers) {
    const Json answer = s.At("textDocument/hover", h.line, h.character);
    const std::string value = answer["result"]["contents"]["value"];
    EXPECT_NE(value.find(h.part), std::string::npos) << value;
  }
  // Inside a comment there is nothing to tell, which is answered with a null result and not with
  // an error.
  EXPECT_TRUE(s.At("textDocument/hover", 0, 3)["result"].is_null());

  // A negative line, a line that is a string and a position that is no object. They go through Ask
  // because At can build nothing but well-formed positions.
  for (const Json& position : {Json{{"line", -1}, {"character", 0}}, Json{{"line", "eins"}, {"character", 0}}, Json(5)}) {
    const Json answer = s.Ask("textDocument/hover", {{"position", position}});
    EXPECT_EQ(answer["error"]["code"], lsp_error::kInvalidParams) << position;
  }
}

// Gives the first `most` labels in the order of sortText, which is how a client shows the list,
// whatever the order in the answer. Equal sort texts fall back on the label, so the result does
// not vary; fewer items than `most` give a shorter list.
std::vector<std::string> Labels(const Json& answer, size_t most) {
  std::vector<std::pair<std::string, std::string>> items;
  for (const Json& item : answer["result"]["items"]) items.emplace_back(item["sortText"], item["label"]);
  std::sort(items.begin(), items.end());
  std::vector<std::string> labels;
  for (size_t i = 0; i < items.size() && i < most; ++i) labels.push_back(items[i].second);
  return labels;
}

TEST(LspFeatures, CompletionByWhatIsTyped) {
  for (const bool utf8 : {false, true}) {
    // `column` is the length of `line`, so the cursor stands right behind what is typed. "Anrde"
    // is the case where the typed letters are no prefix of the name offered.
    const struct {
      const char* line;  // replaces line 2 after the comment
      uint32_t column;
      std::vector<std::string> first;
    } cases[] = {
        {"Anrede (num", 11, {"NUMERUS"}},
        {"Anrede (numerus-s", 17, {"SINGULAR"}},
        {"Anrede (genus-maskulinum,kas", 28, {"KASUS"}},
        {"Anrede (genus-", 14, {"MASKULINUM", "FEMININUM", "NEUTRUM", "EGAL"}},
        {"Anrde", 5, {"ANREDE"}},
        {"Anrede VER", 10, {"VERB"}},
    };
    for (const auto& c : cases) {
      std::string source = kSource;
      // The text is exchanged from the reference up to the CR LF, so the wide comment before it
      // and the numbering of the lines stay. The first case makes the line "{äß😀}Anrede (num : 1
      // |".
      const size_t at = source.find("Anrede (numerus");
      source.replace(at, source.find("\r\n", at) - at, std::string(c.line) + " : 1 |");
      Session s(utf8, source);
      // The 5 stands for the characters of the comment. For "Anrde" the column is 10, sent as 15
      // in UTF-8 and as 11 in UTF-16.
      const Json answer = s.At("textDocument/completion", 2, s.Line2(5 + c.column));
      const std::vector<std::string> labels = Labels(answer, c.first.size());
      if (c.first.size() == 4) {
        // A variable's values, in any order, and nothing else.
        EXPECT_EQ(answer["result"]["items"].size(), 4u) << c.line;
      } else {
        EXPECT_EQ(labels, c.first) << c.line << " " << answer.dump();
      }
      // The edit replaces what is typed of the name.
      const Json& first = answer["result"]["items"][0];
      // The edit ends at the cursor, so the " : 1 |" behind it is left alone.
      EXPECT_EQ(first["textEdit"]["range"]["end"]["character"], s.Line2(5 + c.column)) << c.line;
    }
  }
}

TEST(LspFeatures, RenameEditsTheResolvedReferencesOnly) {
  for (const bool document_changes : {true, false}) {
    LspClient client;
    // This capability decides the form of the answer: a list of document edits that carry a
    // version, or a plain map from URI to edits. Session has no way to set it, so the client is
    // set up by hand.
    Json caps = {{"workspace", {{"workspaceEdit", {{"documentChanges", document_changes}}}}}};
    client.Request(1, "initialize", {{"capabilities", caps}});
    client.Open(kUri, kSource);
    client.Request(2, "textDocument/prepareRename", {{"textDocument", {{"uri", kUri}}}, {"position", {{"line", 5}, {"character", 2}}}});
    // The new name is written as two literals because a hex escape takes in every hex digit that
    // follows: the "e" would otherwise become part of \x9F.
    client.Request(3, "textDocument/rename",
                   {{"textDocument", {{"uri", kUri}}}, {"position", {{"line", 5}, {"character", 2}}}, {"newName", "Gr\xC3\xBC\xC3\x9F" "e"}});
    client.Work();
    EXPECT_EQ(client.Answer(2)["result"]["placeholder"], "Anrede");
    const Json result = client.Answer(3)["result"];
    const Json edits = document_changes ? result["documentChanges"][0]["edits"] : result["changes"][kUri];
    ASSERT_EQ(edits.size(), 2u) << result.dump();
    EXPECT_EQ(edits[0]["range"]["start"]["line"], 5);
    EXPECT_EQ(edits[1]["range"]["start"]["line"], 2);
    EXPECT_EQ(edits[1]["newText"], "Gr\xC3\xBC\xC3\x9F" "e");
    if (document_changes) {
      // The version the document has as opened, which lets the client tell an edit made for an
      // older text.
      EXPECT_EQ(result["documentChanges"][0]["textDocument"]["version"], 1);
    }
  }
}

TEST(LspFeatures, RenameRefusals) {
  const std::string source = kSource + "Anredeformen_der_Briefe _x 1 1 0 0 0 #\r\nAnredeformen_der_BriefeX _y 1 1 0 0 0 #\r\n";
  const struct {
    uint32_t line, character;
    const char* new_name;
    const char* reason;
  } cases[] = {
      {5, 1, "zwei Worte", "kein einzelnes Wort"},
      {5, 1, "(genus", "Bedingung"},
      {5, 1, "_wort", "ein Wort"},
      {5, 1, ":x", "kein Verweis"},
      {5, 1, "#", "beendet"},
      {5, 1, "verb", "Wortklasse"},
      {5, 1, "gruss", "gleicht in den ersten 20 Zeichen"},
      {5, 1, "Anrede_mit_langem_Namen", "laenger als 20 Zeichen"},
      {5, 1, "\xE2\x82\xAC", "Codepage 437"},
      {9, 1, "Neu", "Namensvetter"},
      {7, 15, "Neu", "nur eine Regel"},
      {2, 33, "Neu", "Wortklasse"},
  };
  // One session serves all the cases, because a refused rename leaves the document as it was.
  Session s(false, source);
  for (const auto& c : cases) {
    const Json answer = s.At("textDocument/rename", c.line, c.character, {{"newName", c.new_name}});
    // The refusals share one error code and are told apart by their message. The assertion stops
    // the test before the message is read from an answer that has no error.
    ASSERT_EQ(answer["error"]["code"], lsp_error::kRequestFailed) << c.new_name << answer.dump();
    EXPECT_NE(answer["error"]["message"].get<std::string>().find(c.reason), std::string::npos)
        << c.new_name << ": " << answer["error"]["message"];
  }
  EXPECT_EQ(s.At("textDocument/prepareRename", 7, 15)["error"]["code"], lsp_error::kRequestFailed);
  // A rule that nothing refers to may take a name of any length.
  EXPECT_TRUE(s.At("textDocument/rename", 1, 1, {{"newName", "Gruss_mit_langem_Namen"}}).contains("result"));
}

TEST(LspFeatures, SemanticTokensOfOneLine) {
  Session s(true, "{a}\r\nR (genus-neutrum) VERB Q : 1 | _%%wort 1 1 0 0 0 #\r\nQ _q 1 1 0 0 0 #\r\n");
  // Five numbers for each token, with the start counted from the token before it on the same line.
  // VERB starts at 18 and Q at 23, which gives 5; the digit at 27 then gives 4, the colon between
  // them having no token of its own.
  const Json data = s.Ask("textDocument/semanticTokens/full", Json::object())["result"]["data"];
  // line delta, start delta, length, type, modifiers
  const std::vector<int> expected = {
      0, 0, 3, 7, 0,  // {a}
      1, 0, 1, 0, 1,  // R, a rule's declaration
      0, 3, 5, 2, 0,  // GENUS
      0, 6, 7, 3, 0,  // NEUTRUM
      0, 9, 4, 1, 2,  // VERB, a word class
      0, 5, 1, 0, 0,  // Q
      0, 4, 1, 6, 0,  // 1
      0, 2, 1, 6, 0,  // |
      0, 2, 3, 5, 0,  // _%%
      0, 3, 4, 4, 0,  // wort
  };
  // The comparison below takes as many numbers as are expected from the front of the list. A
  // shorter list would put its end iterator out of range, so the test stops here first.
  ASSERT_GE(data.size(), expected.size());
  EXPECT_EQ(std::vector<int>(data.begin(), data.begin() + static_cast<long>(expected.size())), expected) << data.dump();
}

TEST(LspFeatures, SemanticTokensOfACommentOverTwoLines) {
  // "{ä", CR LF, "😀}": cut at the line end unless the client takes a token
  // over several lines, whose length then counts the CR LF.
  const struct {
    bool utf8;
    bool multiline;
    // In UTF-16 "{ä" is 2 long and "😀}" is 3, so R starts at 3, and the uncut token has 2 + 2 + 3
    // = 7. In UTF-8 the parts are 3 and 5, R starts at 5, and the whole is 3 + 2 + 5 = 10.
    std::vector<int> expected;
  } cases[] = {
      {false, false, {0, 0, 2, 7, 0, 1, 0, 3, 7, 0, 0, 3, 1, 0, 1}},
      {true, false, {0, 0, 3, 7, 0, 1, 0, 5, 7, 0, 0, 5, 1, 0, 1}},
      {false, true, {0, 0, 7, 7, 0, 1, 3, 1, 0, 1}},
      {true, true, {0, 0, 10, 7, 0, 1, 5, 1, 0, 1}},
  };
  for (const auto& c : cases) {
    // A new client for each case, since both the encoding and the support for tokens over several
    // lines are settled by initialize.
    LspClient client;
    Json caps = {{"textDocument", {{"semanticTokens", {{"multilineTokenSupport", c.multiline}}}}}};
    // Without this entry the protocol's default holds, which is UTF-16.
    if (c.utf8) caps["general"]["positionEncodings"] = {"utf-8"};
    client.Request(1, "initialize", {{"capabilities", caps}});
    client.Open(kUri, "{\xC3\xA4\r\n\xF0\x9F\x98\x80}R _r 1 1 0 0 0 #\r\n");
    client.Request(2, "textDocument/semanticTokens/full", {{"textDocument", {{"uri", kUri}}}});
    client.Work();
    const Json data = client.Answer(2)["result"]["data"];
    ASSERT_GE(data.size(), c.expected.size()) << data.dump();
    EXPECT_EQ(std::vector<int>(data.begin(), data.begin() + static_cast<long>(c.expected.size())), c.expected)
        << c.utf8 << c.multiline << " " << data.dump();
  }
}

TEST(LspFeatures, QuickFixFromTheSuggestion) {
  Session s(false, "R Anrde : 1 | #\r\nAnrede _x 1 1 0 0 0 #\r\n");
  // The range covers just the first letter of the wrong name and the list of diagnostics is empty,
  // so the server has to find the diagnostic at that place itself.
  const Json actions = s.Ask("textDocument/codeAction", {{"range", s.Range(0, 2, 3)}, {"context", {{"diagnostics", Json::array()}}}});
  ASSERT_EQ(actions["result"].size(), 1u) << actions.dump();
  const Json& action = actions["result"][0];
  EXPECT_EQ(action["kind"], "quickfix");
  EXPECT_TRUE(action["isPreferred"].get<bool>());
  EXPECT_EQ(action["diagnostics"][0]["code"], "undefinierte-regel");
  const Json& edit = action["edit"]["documentChanges"][0]["edits"][0];
  // In the letter case of the rule's definition.
  EXPECT_EQ(edit["newText"], "Anrede");
  // The edit takes in the whole of "Anrde", 2 to 7, and not just the range that was asked about.
  EXPECT_EQ(edit["range"], s.Range(0, 2, 7));
}

}  // namespace
}  // namespace grammatik

namespace grammatik {
namespace {

// Binary mode keeps line ends and bytes above 127 as they are in the file, which the positions and
// the syllable counts rest on. A file that cannot be opened gives an empty string.
std::string ExampleClasses() {
  std::ifstream in(EXAMPLE_CLASSES, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// VERB has 1 to 3 syllables in the example's word classes, ADJEKTIV 1 to
// 3: the rule 1 to 7, its alternatives 2 to 4, 3 to 7 and the word's 1.
const std::string kCounted =
    "Satz\r\n"
    "   Anrede Verb : 0 0\r\n"
    "   Anrede Adjektiv (steigerung-positiv) Verb : 0 0 { gro\xC3\x9F }\r\n"
    "   _oh 1 1 0 0 0\r\n"
    "#\r\n"
    "Anrede _Herr 1 1 0 0 0 #\r\n";

// A null result becomes an empty string, so that callers can search the text without testing for
// it first.
std::string HoverText(Session& s, uint32_t line, uint32_t character) {
  const Json answer = s.At("textDocument/hover", line, character);
  return answer["result"].is_null() ? "" : answer["result"]["contents"]["value"].get<std::string>();
}

Json Hints(Session& s) {
  return s.Ask("textDocument/inlayHint", {{"range", {{"start", {{"line", 0}, {"character", 0}}},
                                                    {"end", {{"line", 9}, {"character", 0}}}}}})["result"];
}

TEST(LspFeatures, SyllableCountsInHoverAndInlayHints) {
  for (const bool utf8 : {false, true}) {
    Session s(utf8, kCounted);
    s.client.fs.Set(testing::kInstalledWordClasses, ExampleClasses());
    // Taken after the word classes were put in place, so that the later comparison shows what the
    // server itself changed.
    const auto files = s.client.fs.Files();
    EXPECT_NE(HoverText(s, 0, 1).find("1 bis 7 Silben, wie silben sie mit den Wortklassen aus /share/wortklassen.gra"),
              std::string::npos)
        << HoverText(s, 0, 1);
    EXPECT_NE(HoverText(s, 5, 1).find("1 bis 1 Silben"), std::string::npos);
    // After each colon closing, none after the word.
    const Json hints = Hints(s);
    ASSERT_EQ(hints.size(), 2u) << hints.dump();
    // Character 20 is the end of "   Anrede Verb : 0 0", behind the second number. Neither hint
    // has a wide character before it on its line, so both encodings expect the same position.
    EXPECT_EQ(hints[0]["position"], Json({{"line", 1}, {"character", 20}}));
    EXPECT_EQ(hints[0]["label"], "2\u20134");
    EXPECT_EQ(hints[1]["position"], Json({{"line", 2}, {"character", 50}}));
    EXPECT_EQ(hints[1]["label"], "3\u20137");
    // Only those in the range asked for.
    EXPECT_EQ(s.Ask("textDocument/inlayHint", {{"range", s.Range(2, 0, 50)}})["result"].size(), 1u);
    // Nothing was written.
    EXPECT_EQ(s.client.fs.Files(), files) << utf8;

    // Another word-class file, named in the settings: VERB of 5 syllables.
    std::string mine = ExampleClasses();
    // One verb gets five syllables while others keep one, so the least count stays and the
    // greatest rises: 1 + 3 + 5 = 9 for the second alternative.
    mine.replace(mine.find("GEHT 1 1"), 8, "GEHT 5 5");
    s.client.fs.Set("/mine/wk.gra", mine);
    s.client.Notify("workspace/didChangeConfiguration", {{"settings", {{"grammatik", {{"wordClasses", "/mine/wk.gra"}}}}}});
    EXPECT_EQ(Hints(s)[1]["label"], "3\u20139");
    EXPECT_NE(HoverText(s, 0, 1).find("1 bis 9 Silben"), std::string::npos);

    // An error: no counts until it is mended.
    s.client.Change(kUri, 2, {{{"range", s.Range(1, 10, 14)}, {"text", "Verbb"}}});
    EXPECT_EQ(Hints(s), Json::array());
    EXPECT_EQ(HoverText(s, 0, 1).find("Silben,"), std::string::npos);
    // The range ends at 15 because the name now has five letters. The version has to go on rising
    // from the change before.
    s.client.Change(kUri, 3, {{{"range", s.Range(1, 10, 15)}, {"text", "Verb"}}});
    EXPECT_EQ(Hints(s).size(), 2u);
  }
}

TEST(LspFeatures, NoSyllableCountsWithoutTheWordClasses) {
  const struct {
    const char* name;
    std::string classes;
  } cases[] = {
      {"no file", ""},
      {"no word classes in it", "   2 SUBSTANTIV_SACHE R1 : 0 0\r\n#\r\n"},
  };
  for (const auto& c : cases) {
    Session s(false, kCounted);
    if (!c.classes.empty()) s.client.fs.Set(testing::kInstalledWordClasses, c.classes);
    EXPECT_EQ(Hints(s), Json::array()) << c.name;
    const std::string hover = HoverText(s, 0, 1);
    // The rest of the hover text does not depend on the word classes and has to stay.
    EXPECT_NE(hover.find("3 Alternativen"), std::string::npos) << c.name;
    EXPECT_EQ(hover.find("Silben,"), std::string::npos) << c.name;
    EXPECT_TRUE(s.At("textDocument/definition", 1, 11)["result"].is_null()) << c.name;
  }
}

TEST(LspFeatures, AWordClassLeadsToItsEntry) {
  for (const bool utf8 : {false, true}) {
    Session s(utf8, kCounted);
    s.client.fs.Set(testing::kInstalledWordClasses, ExampleClasses());
    // VERB's rule on line 26 of the file, ADJEKTIV's on line 31: ß is one
    // character, two UTF-8 bytes.
    const Json verb = s.At("textDocument/definition", 1, 11)["result"];
    // The target lies in the word-class file, which the client has not opened, so the URI has to
    // be the one of that file.
    EXPECT_EQ(verb["uri"], "file:///share/wortklassen.gra");
    EXPECT_EQ(verb["range"], s.Range(25, 0, 24));
    const Json adjektiv = s.At("textDocument/definition", 2, 12)["result"];
    // Positions in that other file are counted in the client's encoding too: the line has 28
    // characters, and its one ß makes 29 in UTF-8.
    EXPECT_EQ(adjektiv["range"], s.Range(30, 0, utf8 ? 29 : 28)) << utf8;
  }
}

}  // namespace
}  // namespace grammatik
