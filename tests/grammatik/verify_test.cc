// SPDX-License-Identifier: MIT
// The broken sources in cases/ carry what the check must report in their
// own comments: "{! Fehler: TEXT }", "{! Warnung: TEXT }" or
// "{! Hinweis: TEXT }" on the line of the place, TEXT a part of the
// message. Every error, warning and located note must be expected there,
// and every expectation met, one for one: by the check, and by what the
// language server publishes for the source open in an editor.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/console.h"
#include "grammatik/lsp_protocol.h"
#include "grammatik/testing/collect.h"
#include "grammatik/testing/lsp_client.h"
#include "tests/support/e2e.h"

namespace grammatik {
namespace {

struct Expectation {
  uint64_t line;
  Severity severity;
  std::string text;
  bool met = false;
};

std::vector<Expectation> ExpectationsOf(const std::string& source) {
  std::vector<Expectation> expectations;
  const std::pair<std::string, Severity> kinds[] = {
      {"Fehler:", Severity::kError}, {"Warnung:", Severity::kWarning}, {"Hinweis:", Severity::kNote}};
  for (size_t at = source.find("{!"); at != std::string::npos; at = source.find("{!", at + 2)) {
    const size_t close = source.find('}', at);
    std::string body = source.substr(at + 2, close - at - 2);
    body.erase(0, body.find_first_not_of(' '));
    for (const auto& [word, severity] : kinds) {
      if (body.starts_with(word)) {
        std::string text = body.substr(word.size());
        text.erase(0, text.find_first_not_of(' '));
        text.erase(text.find_last_not_of(' ') + 1);
        expectations.push_back({testing::LineOf(source, at), severity, text});
      }
    }
  }
  return expectations;
}

struct Shown {
  uint64_t line;
  Severity severity;
  std::string message;
};

std::vector<Shown> ShownOf(const std::string& source, const std::vector<testing::Found>& diagnostics) {
  std::vector<Shown> shown;
  for (const testing::Found& d : diagnostics) {
    shown.push_back({testing::LineOf(source, d.span.offset), d.severity, d.message});
    for (const testing::FoundNote& note : d.notes)
      if (note.span) shown.push_back({testing::LineOf(source, note.span->offset), Severity::kNote, note.message});
  }
  return shown;
}

std::vector<std::string> CaseFiles() {
  std::vector<std::string> names = e2e::ListDir(GRAMMATIK_CASES);
  names.erase(std::remove_if(names.begin(), names.end(),
                             [](const std::string& n) { return !n.ends_with(".bgr"); }),
              names.end());
  return names;
}

// Meets the expectations of the case `name` with what was `shown` on it,
// one for one. The expectations are code page 437 text like the source;
// `utf8` when the messages shown are UTF-8.
void ExpectAsCommented(const std::string& name, const std::string& source, const std::vector<Shown>& shown,
                       bool utf8 = false) {
  std::vector<Expectation> expected = ExpectationsOf(source);
  EXPECT_FALSE(expected.empty()) << "no expectation in " << name;
  if (utf8)
    for (Expectation& e : expected) e.text = common::Cp437ToUtf8(e.text);
  for (const Shown& s : shown) {
    auto match = std::find_if(expected.begin(), expected.end(), [&s](const Expectation& e) {
      return !e.met && e.line == s.line && e.severity == s.severity && s.message.find(e.text) != std::string::npos;
    });
    if (match == expected.end()) {
      ADD_FAILURE() << name << ":" << s.line << ": unexpected " << SeverityWord(s.severity) << ": " << s.message;
    } else {
      match->met = true;
    }
  }
  for (const Expectation& e : expected)
    if (!e.met) ADD_FAILURE() << name << ":" << e.line << ": missing " << SeverityWord(e.severity) << ": " << e.text;
}

TEST(Verify, EveryCaseReportsWhatItsCommentsExpect) {
  const std::vector<std::string> names = CaseFiles();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string source = e2e::ReadFile(std::string(GRAMMATIK_CASES) + "/" + name);
    ExpectAsCommented(name, source, ShownOf(source, testing::CheckText(source)));
  }
}

// What the language server publishes for `source`, opened as its editor
// would read it in code page 437: each diagnostic on the line its range
// begins on, each related note on its own.
std::vector<Shown> PublishedOf(const std::string& source) {
  testing::LspClient client;
  client.Initialize();
  client.Open("file:///f/FALL.BGR", common::Cp437ToUtf8(source));
  client.Work();
  std::vector<Shown> shown;
  const std::vector<Json> published = client.Published("file:///f/FALL.BGR");
  EXPECT_EQ(published.size(), 1u);
  if (published.empty()) return shown;
  const auto line_of = [](const Json& range) { return range["start"]["line"].get<uint64_t>() + 1; };
  for (const Json& d : published.back()["diagnostics"]) {
    const int severity = d["severity"];
    shown.push_back({line_of(d["range"]), severity == 1 ? Severity::kError : Severity::kWarning, d["message"]});
    for (const Json& note : d.value("relatedInformation", Json::array()))
      shown.push_back({line_of(note["location"]["range"]), Severity::kNote, note["message"]});
  }
  return shown;
}

TEST(Verify, EveryCaseThroughTheLanguageServer) {
  const std::vector<std::string> names = CaseFiles();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string source = e2e::ReadFile(std::string(GRAMMATIK_CASES) + "/" + name);
    ExpectAsCommented(name, source, PublishedOf(source), /*utf8=*/true);
  }
}

}  // namespace
}  // namespace grammatik
