// SPDX-License-Identifier: MIT
// The diagnostics the server publishes are those of pruefen --format=json on
// the same code page 437 bytes: kinds, severities, messages and places, on
// the broken sources of the end-to-end cases (their "{! ... }" comments say
// what is wrong) and the bundled example.
#include <dirent.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/testing/memory_io.h"
#include "grammatik/check.h"
#include "grammatik/report.h"
#include "grammatik/testing/lsp_client.h"
#include "translator/rule_table.h"

namespace grammatik {
namespace {

// Compares two routes to the same findings for each source. PruefenJson runs CheckGrammar straight
// into a JSON Reporter for the expected list, while two language clients open the same bytes
// converted to UTF-8, one through Initialize and one that declares no capabilities. Lists are
// matched by index, so the order of the findings is tested along with their content. Sources puts
// the bundled example first, then the .bgr files in whatever order readdir gives; if the directory
// cannot be opened, the example stands alone.
std::vector<std::string> Sources() {
  std::vector<std::string> paths = {EXAMPLE_SOURCE};
  if (DIR* dir = opendir(GRAMMATIK_CASES)) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.size() > 4 && name.substr(name.size() - 4) == ".bgr") paths.push_back(std::string(GRAMMATIK_CASES) + "/" + name);
    }
    closedir(dir);
  }
  return paths;
}

// pruefen's JSON objects for `bytes`, one a line.
std::vector<Json> PruefenJson(const std::string& bytes) {
  // The string is shared with the writer and read only after the flush below.
  auto out = std::make_shared<std::string>();
  common::Writer writer = common::MemoryWriter(out, "err");
  common::Reader file = common::MemoryReader(bytes, "/t/T.BGR");
  ReportOptions options;
  options.format = Format::kJson;
  {
    // The inner scope ends the reporter before the flush, so anything it still writes on its way
    // out reaches the string too.
    auto rules = std::make_unique<translator::RuleTable>();
    Reporter reporter(file, "/t/T.BGR", options, writer);
    CheckGrammar(file, "/t/T.BGR", *rules, reporter);
  }
  writer.Flush();
  std::vector<Json> objects;
  std::istringstream lines(*out);
  for (std::string line; std::getline(lines, line);) objects.push_back(Json::parse(line));
  return objects;
}

Json RangeOf(const Json& place) {
  const uint32_t line = place["line"].get<uint32_t>() - 1;
  return {{"start", {{"line", line}, {"character", place["column"].get<uint32_t>() - 1}}},
          {"end", {{"line", line}, {"character", place["end_column"].get<uint32_t>() - 1}}}};
}

TEST(LspDiagnostics, AsPruefenShowsThem) {
  const std::vector<std::string> sources = Sources();
  // Without this, a cases directory that cannot be opened would leave only the example, and the
  // test would pass having compared almost nothing.
  ASSERT_GT(sources.size(), 10u);
  for (const std::string& path : sources) {
    // Binary mode keeps line ends and code page 437 bytes as they are in the file.
    std::ifstream in(path, std::ios::binary);
    // The parentheses around the first iterator are needed: without them the line would declare a
    // function instead of a string.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<Json> expected = PruefenJson(bytes);

    testing::LspClient client;
    client.Initialize();
    // The URI stands for the path given to PruefenJson, because advice in a message can name the
    // file and the texts are compared exactly.
    client.Open("file:///t/T.BGR", common::Cp437ToUtf8(bytes));
    client.Work();
    // A client without related information gets every note in the message.
    testing::LspClient plain;
    // The empty capabilities announce neither related information nor tags, so both must be absent
    // from each diagnostic below.
    plain.Request(1, "initialize", {{"capabilities", Json::object()}});
    plain.Open("file:///t/T.BGR", common::Cp437ToUtf8(bytes));
    plain.Work();
    const Json folded = plain.Published("file:///t/T.BGR").at(0)["diagnostics"];
    // The loop indexes both lists with the same i, so a difference in size has to stop the test
    // here.
    ASSERT_EQ(folded.size(), expected.size()) << path;
    for (size_t i = 0; i < folded.size(); ++i) {
      std::string message = expected[i]["message"];
      for (const Json& note : expected[i]["notes"]) message += "\n" + note["message"].get<std::string>();
      EXPECT_EQ(folded[i]["message"], message) << path;
      EXPECT_FALSE(folded[i].contains("relatedInformation")) << path;
      EXPECT_FALSE(folded[i].contains("tags")) << path;
    }
    const std::vector<Json> published = client.Published("file:///t/T.BGR");
    // Opening a document once must lead to exactly one publication, not a repeated one.
    ASSERT_EQ(published.size(), 1u) << path;
    const Json& got = published[0]["diagnostics"];
    ASSERT_EQ(got.size(), expected.size()) << path << "\n" << got.dump(1);
    for (size_t i = 0; i < got.size(); ++i) {
      const Json& e = expected[i];
      const Json& d = got[i];
      EXPECT_EQ(d["code"], e["id"]) << path;
      // Whatever is not an error is expected as 2, the protocol's number for a warning.
      EXPECT_EQ(d["severity"], e["severity"] == "error" ? 1 : 2) << path;
      // Notes without a place are folded into the message.
      std::string message = e["message"];
      // Counts only the notes that have a place, since the others are missing from
      // relatedInformation. With notes placed, unplaced, placed, the third one is compared with
      // entry 1.
      size_t related = 0;
      for (const Json& note : e["notes"]) {
        if (note["line"].is_null()) {
          message += "\n" + note["message"].get<std::string>();
          continue;
        }
        // Checked before the index is used, as reading past the array's end is undefined.
        ASSERT_LT(related, d["relatedInformation"].size()) << path;
        const Json& r = d["relatedInformation"][related++];
        EXPECT_EQ(r["message"], note["message"]) << path;
        EXPECT_EQ(r["location"]["range"]["start"], RangeOf(note)["start"]) << path;
      }
      EXPECT_EQ(d["message"], message) << path;
      if (e["category"] == "unerreichbar") {
        EXPECT_EQ(d["tags"], Json::array({1})) << path;
      }
      EXPECT_EQ(d["range"]["start"], RangeOf(e)["start"]) << path << " " << e.dump();
      // RangeOf cannot express an end on a later line, so the end is compared only where the
      // published range stays on one line.
      if (d["range"]["end"]["line"] == d["range"]["start"]["line"]) {
        EXPECT_EQ(d["range"]["end"], RangeOf(e)["end"]) << path << " " << e.dump();
      }
    }
  }
}

}  // namespace
}  // namespace grammatik
