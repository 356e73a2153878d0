// SPDX-License-Identifier: MIT
// The SARIF log as code scanning reads it: one run, the kinds as rules,
// each result with its rule, region and fixes.
#include "grammatik/report.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "common/testing/memory_io.h"
#include "grammatik/check.h"

namespace grammatik {
namespace {

// Checks a small in-memory grammar, parses the SARIF log that comes out and compares its fields,
// then tests the wording of the counts line by itself.
TEST(SarifRenderer, WritesOneRunWithTheKindsAsRulesAndFixesAsArtifactChanges) {
  const std::string source = "Start Nomn : 0 |\r\n#\r\nNomen _H\x84us 1 1 0 0 0 #\r\n";
  common::Reader file = common::MemoryReader(source, "S.BGR");
  auto out = std::make_shared<std::string>();
  common::Writer writer = common::MemoryWriter(out, "out");
  ReportOptions options;
  options.format = Format::kSarif;
  Reporter reporter(file, "S.BGR", options, writer);
  translator::RuleTable rules;
  CheckGrammar(file, "S.BGR", rules, reporter);
  // The log is written by Finish, so the string must not be parsed before it.
  reporter.Finish();
  writer.Close();

  const nlohmann::json log = nlohmann::json::parse(*out);
  EXPECT_EQ(log["version"], "2.1.0");
  ASSERT_EQ(log["runs"].size(), 1u);
  const nlohmann::json& run = log["runs"][0];
  EXPECT_EQ(run["columnKind"], "utf16CodeUnits");
  const nlohmann::json& rules_out = run["tool"]["driver"]["rules"];
  EXPECT_EQ(rules_out.size(), Kinds().size());
  ASSERT_EQ(run["results"].size(), 1u);
  const nlohmann::json& result = run["results"][0];
  EXPECT_EQ(result["ruleId"], "undefinierte-regel");
  // Follows ruleIndex into the rules array, which shows that the numbers of the kinds and the
  // order of the rules agree.
  EXPECT_EQ(rules_out[result["ruleIndex"].get<size_t>()]["id"], "undefinierte-regel");
  EXPECT_EQ(result["level"], "error");
  const nlohmann::json& region = result["locations"][0]["physicalLocation"]["region"];
  EXPECT_EQ(region["startLine"], 1);
  EXPECT_EQ(region["startColumn"], 7);
  // The end column is exclusive: 7 plus the 4 letters.
  EXPECT_EQ(region["endColumn"], 11);
  const nlohmann::json& change = result["fixes"][0]["artifactChanges"][0];
  EXPECT_EQ(change["artifactLocation"]["uri"], "S.BGR");
  EXPECT_EQ(change["replacements"][0]["deletedRegion"], region);
  // In the letter case of the rule's definition.
  EXPECT_EQ(change["replacements"][0]["insertedContent"]["text"], "Nomen");
}

TEST(CountsLine, SaysOnlyWhatThereIs) {
  // The values are errors, warnings, dropped and the error limit, in this order.
  EXPECT_EQ(CountsLine({3, 0, 0, 20}), "3 Fehler");
  EXPECT_EQ(CountsLine({1, 1, 0, 20}), "1 Fehler und 1 Warnung");
  EXPECT_EQ(CountsLine({0, 2, 0, 20}), "2 Warnungen");
  EXPECT_EQ(CountsLine({21, 0, 1, 20}), "21 Fehler; nach 20 Fehlern abgebrochen (-fmax-errors=20), 1 weitere nicht gezeigt");
}

}  // namespace
}  // namespace grammatik
