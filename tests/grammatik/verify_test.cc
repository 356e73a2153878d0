// SPDX-License-Identifier: MIT
// The broken sources in cases/ carry what the check must report in their
// own comments: "{! Fehler: TEXT }", "{! Warnung: TEXT }" or
// "{! Hinweis: TEXT }" on the line of the place, TEXT a part of the
// message. Every error, warning and located note must be expected there,
// and every expectation met, one for one.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

#include "grammatik/testing/collect.h"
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

TEST(Verify, EveryCaseReportsWhatItsCommentsExpect) {
  const std::vector<std::string> names = CaseFiles();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string source = e2e::ReadFile(std::string(GRAMMATIK_CASES) + "/" + name);
    std::vector<Expectation> expected = ExpectationsOf(source);
    EXPECT_FALSE(expected.empty()) << "no expectation in " << name;
    for (const Shown& s : ShownOf(source, testing::CheckText(source))) {
      auto match = std::find_if(expected.begin(), expected.end(), [&s](const Expectation& e) {
        return !e.met && e.line == s.line && e.severity == s.severity &&
               s.message.find(e.text) != std::string::npos;
      });
      if (match == expected.end()) {
        ADD_FAILURE() << name << ":" << s.line << ": unexpected " << SeverityWord(s.severity) << ": "
                      << s.message;
      } else {
        match->met = true;
      }
    }
    for (const Expectation& e : expected)
      if (!e.met)
        ADD_FAILURE() << name << ":" << e.line << ": missing " << SeverityWord(e.severity) << ": " << e.text;
  }
}

}  // namespace
}  // namespace grammatik
