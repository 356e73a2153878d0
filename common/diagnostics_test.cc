// SPDX-License-Identifier: MIT
#include "common/diagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace common {
namespace {

// Table-driven and compile-time checks of the diagnostic texts and of the engine that filters,
// counts and passes on diagnostics. The engine tests report kinds through a fresh engine into a
// recording renderer, then compare what was shown with what was counted. Both are needed, since
// past the error limit a diagnostic is counted but not shown.
TEST(FormatText, PutsInTheArgumentsAndLeavesOutThePartsOfEmptyOnes) {
  // One empty or missing argument drops the whole optional part: "%{%1 und %2%}!" with "A" and ""
  // gives "!", without the "A".
  const struct {
    std::string_view format;
    std::vector<std::string> arguments;
    std::string text;
  } cases[] = {
      {"Regel %1 fehlt", {"A"}, "Regel A fehlt"},
      {"%2 vor %1", {"A", "B"}, "B vor A"},
      {"ohne%{; meinten Sie %2?%}", {"A", "B"}, "ohne; meinten Sie B?"},
      {"ohne%{; meinten Sie %2?%}", {"A", ""}, "ohne"},
      {"ohne%{; meinten Sie %2?%}", {"A"}, "ohne"},
      {"%{%1 und %2%}!", {"A", ""}, "!"},
      {"100%%", {}, "100%"},
      {"\nzeile\n\n", {}, "\nzeile\n\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatText(c.format, c.arguments), c.text) << c.format;
}

// A wrong answer here stops the build, not the test run.
TEST(FormatIsWellFormed, RefusesOpenPartsStrayMarksAndArgumentsPastTheCount) {
  static_assert(FormatIsWellFormed("a %1 %{b %2%} %%"));
  static_assert(!FormatIsWellFormed("a %{b"));
  static_assert(!FormatIsWellFormed("a %}"));
  // The marks balance here; it is the nesting that is refused.
  static_assert(!FormatIsWellFormed("a %{ %{ %} %}"));
  static_assert(!FormatIsWellFormed("a %x"));
  static_assert(!FormatIsWellFormed("a %"));
  static_assert(!FormatIsWellFormed("%3", 2));
}

// A renderer that keeps what it was handed.
struct Kept : DiagnosticRenderer {
  // Copies the id and keeps the severity as shown, which may differ from the kind's own.
  void Render(const Diagnostic& d, Severity shown) override { shown_as.emplace_back(std::string(d.kind->id), shown); }
  std::vector<std::pair<std::string, Severity>> shown_as;
};

TEST(DiagnosticEngine, SilencesCategoriesRaisesWarningsAndCounts) {
  constexpr DiagnosticKind kError{0, "fehler", "a", Severity::kError, "e"};
  constexpr DiagnosticKind kWarning{1, "warnung", "b", Severity::kWarning, "w"};
  // With no category, no entry of the silenced list matches it.
  constexpr DiagnosticKind kUncategorized{2, "ohne", {}, Severity::kWarning, "o"};
  const struct {
    DiagnosticFilter filter;
    std::vector<std::pair<std::string, Severity>> shown;
    // Silencing comes before raising and counting: with {true, {"b"}}, "warnung" vanishes
    // uncounted and "ohne" becomes an error, giving 2 errors and 0 warnings.
    uint64_t errors, warnings;
  } cases[] = {
      {{}, {{"fehler", Severity::kError}, {"warnung", Severity::kWarning}, {"ohne", Severity::kWarning}}, 1, 2},
      {{true, {}}, {{"fehler", Severity::kError}, {"warnung", Severity::kError}, {"ohne", Severity::kError}}, 3, 0},
      {{true, {"b"}}, {{"fehler", Severity::kError}, {"ohne", Severity::kError}}, 2, 0},
      {{false, {"a", "b"}}, {{"ohne", Severity::kWarning}}, 0, 1},
  };
  for (const auto& c : cases) {
    Kept kept;
    DiagnosticEngine engine(kept, c.filter);
    for (const DiagnosticKind* kind : {&kError, &kWarning, &kUncategorized}) {
      Diagnostic d;
      d.kind = kind;
      engine.Report(d);
    }
    EXPECT_EQ(kept.shown_as, c.shown);
    EXPECT_EQ(engine.errors(), c.errors);
    EXPECT_EQ(engine.warnings(), c.warnings);
  }
}

TEST(DiagnosticEngine, ShowsNothingPastTheErrorLimitButCountsIt) {
  constexpr DiagnosticKind kError{0, "fehler", "a", Severity::kError, "e"};
  constexpr DiagnosticKind kWarning{1, "warnung", "b", Severity::kWarning, "w"};
  Kept kept;
  DiagnosticFilter filter;
  filter.max_errors = 2;
  DiagnosticEngine engine(kept, filter);
  // The second error reaches the limit and is still shown, so the first four appear; the last
  // error and warning are dropped, yet counted.
  for (const DiagnosticKind* kind : {&kWarning, &kError, &kWarning, &kError, &kError, &kWarning}) {
    Diagnostic d;
    d.kind = kind;
    engine.Report(d);
  }
  EXPECT_EQ(kept.shown_as.size(), 4u);
  const DiagnosticCounts counts = engine.counts();
  EXPECT_EQ(counts.errors, 3u);
  EXPECT_EQ(counts.warnings, 3u);
  EXPECT_EQ(counts.dropped, 2u);
  EXPECT_EQ(counts.max_errors, 2u);
}

}  // namespace
}  // namespace common
