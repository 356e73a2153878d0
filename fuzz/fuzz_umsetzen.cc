// SPDX-License-Identifier: MIT
// Translates an arbitrary grammar source in memory. Besides running clean,
// every translation must begin with the fixed start rule, end each line with
// CR LF, and come out the same when the run is repeated; the token reader
// must deliver the tokens of the plain reference reader, the first pass must
// collect and report what reading every token of the source gives, and
// every token must resolve to the number that a search of the tables in
// order gives.
// The input decides the sizes of the spans in which the source is read, so
// that spans end inside tokens, comments and the end test, and which of the
// classifier's paths reads it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/filesystem.h"
#include "common/reader.h"
#include "common/run_error.h"
#include "common/testing/memory_filesystem.h"
#include "common/testing/memory_io.h"
#include "common/token_classifier.h"
#include "common/writer.h"
#include "translator/driver.h"
#include "translator/first_pass.h"
#include "translator/rule_table.h"
#include "translator/testing/reference.h"
#include "translator/testing/text.h"
#include "translator/token_reader.h"

namespace {

struct Outcome {
  int status;
  std::string console;
  std::string grammar;
};

Outcome Translate(const std::string& source) {
  common::MemoryFileSystem fs;
  fs.SetSpanSizes(common::SpanSizesFrom(source));
  fs.Set("F.BGR", source);
  auto console_text = std::make_shared<std::string>();
  common::Writer console = common::MemoryWriter(console_text, "console");
  int status = translator::RunUmsetzen({"f"}, fs, console);
  console.Close();
  return {status, *console_text, fs.Get("F.GRA").value_or("<none>")};
}

void Check(bool ok) {
  if (!ok) std::abort();
}

// The token reader against the reference, with an end test before every
// third token. Returns every token read.
std::vector<std::string> CheckTokens(const std::string& source) {
  // The reader's own spans too are of a size that the input chooses.
  const size_t span = source.empty() ? 1 : 1 + static_cast<unsigned char>(source.back()) % 128;
  translator::TokenReader reader = translator::StartTokenReader(
      common::MemoryReader(source, "F.BGR", common::SpanSizesFrom(source)), span);
  translator::testing::ReferenceReader reference(source);
  std::vector<std::string> tokens;
  for (size_t i = 0;; ++i) {
    if (i % 3 == 0) Check(translator::AtEndOfSource(reader) == reference.AtEnd());
    translator::Token token;
    std::string expected;
    const bool got = translator::NextToken(reader, &token);
    Check(got == reference.Next(&expected));
    if (!got) return tokens;
    Check(token.view() == expected && reader.look_ahead == reference.look_ahead);
    tokens.push_back(expected);
  }
}

// The first pass against the one that reads every token: the same rule
// table and the same console, the source read whole and in the spans that
// it chooses (so that the skip's steps to the next span fall anywhere).
void CheckFirstPass(const std::string& source) {
  common::MemoryFileSystem fs;
  fs.Set("F.BGR", source);
  auto reference_text = std::make_shared<std::string>();
  common::Writer reference_console = common::MemoryWriter(reference_text, "console");
  auto reference_rules = std::make_unique<translator::RuleTable>();
  translator::testing::ReferenceCollectRules(fs.OpenRead("F.BGR").Take(), reference_console,
                                             *reference_rules);
  reference_console.Close();
  for (const common::SpanSizes& spans : {common::SpanSizes{}, common::SpanSizesFrom(source)}) {
    fs.SetSpanSizes(spans);
    auto text = std::make_shared<std::string>();
    common::Writer console = common::MemoryWriter(text, "console");
    auto rules = std::make_unique<translator::RuleTable>();
    translator::CollectRules(fs.OpenRead("F.BGR").Take(), console, *rules);
    console.Close();
    Check(*text == *reference_text && rules->count == reference_rules->count);
    for (size_t i = 0; i < translator::kNameIndexSlots; ++i) {
      Check(rules->index[i].key == reference_rules->index[i].key &&
            rules->index[i].number == reference_rules->index[i].number);
    }
  }
}

// Every token resolved through the rule table that the first pass fills,
// against the search in order of the rule names that the reference reader
// finds and of the word classes.
void CheckReferences(const std::string& source, const std::vector<std::string>& tokens) {
  common::MemoryFileSystem fs;
  fs.SetSpanSizes(common::SpanSizesFrom(source));
  fs.Set("F.BGR", source);
  auto text = std::make_shared<std::string>();
  common::Writer console = common::MemoryWriter(text, "console");
  auto rules = std::make_unique<translator::RuleTable>();
  translator::CollectRules(fs.OpenRead("F.BGR").Take(), console, *rules);
  const std::vector<std::string> names = translator::testing::ReferenceRuleNames(source);
  for (const std::string& token : tokens) {
    Check(translator::ResolveRuleNumber(*rules, translator::testing::TokenOf(token), console) ==
          translator::testing::ReferenceRuleNumber(names, token));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string source(reinterpret_cast<const char*>(data), size);
  // Each input is read by one of the classifier's paths, by its size.
  common::UseClassifierPath(static_cast<common::ClassifierPath>(size % 3));
  Outcome first = Translate(source);
  Check(first.status == 0);
  const std::string start = "   1 SATZ 10 : 0 0 0 |\r\n#\r\n\r\n";
  Check(first.grammar.compare(0, start.size(), start) == 0);
  for (size_t i = 0; i < first.grammar.size(); ++i) {
    if (first.grammar[i] == '\n') Check(i > 0 && first.grammar[i - 1] == '\r');
  }
  Check(first.console.size() >= 2 && first.console.compare(first.console.size() - 2, 2, "\r\n") == 0);
  Outcome second = Translate(source);
  Check(second.status == first.status && second.console == first.console &&
        second.grammar == first.grammar);
  CheckFirstPass(source);
  CheckReferences(source, CheckTokens(source));
  return 0;
}
