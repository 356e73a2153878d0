// SPDX-License-Identifier: MIT
// The check against the programs it speaks for, on generated grammars:
// a source that the check passes without error translates without a
// message from umsetzen and, with the word classes put in, counts without
// a message from silben; every message of umsetzen has an error of the
// check on the same token; every place the check shows re-reads as what
// it names; and the check fills the rule table as umsetzen's first pass.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "common/testing/memory_filesystem.h"
#include "common/testing/memory_io.h"
#include "common/writer.h"
#include "grammatik/report.h"
#include "grammatik/testing/collect.h"
#include "syllables/driver.h"
#include "tests/grammatik/generated_grammar.h"
#include "tests/support/e2e.h"
#include "translator/driver.h"
#include "translator/first_pass.h"
#include "translator/kinds.h"
#include "translator/testing/reference.h"
#include "translator/token_reader.h"

namespace grammatik {
namespace {

std::string Umsetzen(common::MemoryFileSystem& fs) {
  auto text = std::make_shared<std::string>();
  common::Writer console = common::MemoryWriter(text, "console");
  translator::RunUmsetzen({"f"}, fs, console);
  console.Close();
  return *text;
}

std::string Silben(common::MemoryFileSystem& fs) {
  // The eight word-class rules go after the three lines of SATZ.
  const std::string grammar = fs.Get("F.GRA").value_or("");
  size_t third = 0;
  for (int i = 0; i < 3; ++i) third = grammar.find('\n', third) + 1;
  fs.Set("F.GRA", grammar.substr(0, third) + e2e::ReadFile(WORTKLASSEN_GRA) + grammar.substr(third));
  auto text = std::make_shared<std::string>();
  common::Writer console = common::MemoryWriter(text, "console");
  std::vector<std::string> hints;
  syllables::RunSilben({"f"}, fs, console, hints);
  console.Close();
  return *text;
}

// Every token of the source by its offset.
std::map<uint64_t, std::string> TokensOf(const std::string& source) {
  auto data = std::make_shared<const std::string>(source);
  translator::TokenReader reader =
      translator::StartTokenReader(common::MemoryReader(data, "T.BGR"));
  std::map<uint64_t, std::string> tokens;
  translator::Token token;
  while (translator::NextToken(reader, &token)) tokens[token.offset] = std::string(token.view());
  return tokens;
}

// The token in which the byte at `offset` stands, or null.
const std::pair<const uint64_t, std::string>* TokenAround(const std::map<uint64_t, std::string>& tokens,
                                                         uint64_t offset) {
  auto it = tokens.upper_bound(offset);
  if (it == tokens.begin()) return nullptr;
  --it;
  return offset < it->first + it->second.size() ? &*it : nullptr;
}

bool HasError(const std::vector<testing::Found>& diagnostics, const std::map<uint64_t, std::string>& tokens,
              const std::function<bool(const testing::Found&, const std::string& token)>& wanted) {
  for (const testing::Found& d : diagnostics) {
    const auto* token = TokenAround(tokens, d.span.offset);
    if (d.severity == Severity::kError && token != nullptr && wanted(d, token->second)) return true;
  }
  return false;
}

// A cause (a token too few or too many, a missing "#", "_" or ":", a cut
// condition, a nested comment, a "#" or a condition among data tokens) stands before a token `name`: what the walk
// reads after a cause up to where it is back in step is not reported.
bool CauseBefore(const std::vector<testing::Found>& diagnostics, const std::map<uint64_t, std::string>& tokens,
                 const std::string& name) {
  static const std::set<std::string_view> kCauses = {
      "zu-wenige-angaben",      "zu-wenige-angaben-nach-doppelpunkt", "zu-viele-angaben",
      "fehlende-raute",         "fehlender-unterstrich",              "fehlender-doppelpunkt",
      "leerzeichen-in-bedingung", "fehlendes-komma",                  "verschachtelter-kommentar",
      "angabe-ist-name",        "angabe-nach-strich",                 "raute-unter-angaben",
      "angabe-ist-bedingung",   "angabe-vor-doppelpunkt",             "raute-als-name"};
  uint64_t last = 0;
  for (const auto& [offset, text] : tokens)
    if (text == name) last = offset;
  for (const testing::Found& d : diagnostics)
    if (kCauses.contains(d.diagnostic.kind->id) && d.span.offset <= last) return true;
  return false;
}

// The lines of umsetzen's console after the banner, each with the check's
// error that must stand on the same token.
void ExpectUmsetzenMessagesFound(const std::string& console, const std::vector<testing::Found>& diagnostics,
                                 const std::map<uint64_t, std::string>& tokens) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < console.size();) {
    const size_t end = console.find("\r\n", at);
    lines.push_back(console.substr(at, end - at));
    at = end + 2;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.find("Fehler Variablenname unbekannt.") != std::string::npos ||
        line.find("Fehler Moeglichkeit unbekannt.") != std::string::npos) {
      const std::string rest = lines[i + 1];
      EXPECT_TRUE(HasError(diagnostics, tokens, [&](const testing::Found& d, const std::string& token) {
        return d.category == Category::kBedingung && token[0] == '(' && token.ends_with(rest);
      })) << line << " " << rest;
    } else if (line == "ist zu lang\x07") {
      const std::string token_text = lines[i - 1];
      EXPECT_TRUE(HasError(diagnostics, tokens, [&](const testing::Found& d, const std::string& token) {
        return d.category == Category::kZuLang && token == token_text;
      })) << token_text;
    } else if (line.starts_with("Regel ") && line.ends_with(" nicht definiert.")) {
      const std::string name = line.substr(6, line.size() - 6 - 17);
      EXPECT_TRUE(HasError(diagnostics, tokens, [&](const testing::Found& d, const std::string& token) {
        return (d.category == Category::kUndefiniert || d.category == Category::kRaute) && token == name;
      }) || CauseBefore(diagnostics, tokens, name)) << line;
    } else if (line.starts_with("Fehler : Dateiende mitten in Regel ")) {
      const std::string name = line.substr(35);
      EXPECT_TRUE(HasError(diagnostics, tokens, [&](const testing::Found& d, const std::string& token) {
        return d.category == Category::kEnde && token == name;
      })) << line;
    }
  }
}

// Every place the text form shows: FILE:LINE:COLUMN, as an offset of the
// source, in the order shown.
std::vector<uint64_t> PlacesShown(const std::string& source, const std::string& shown) {
  std::vector<uint64_t> line_starts{0};
  for (size_t i = 0; i < source.size(); ++i)
    if (source[i] == '\n') line_starts.push_back(i + 1);
  std::vector<uint64_t> places;
  for (size_t at = 0; at < shown.size();) {
    const size_t end = shown.find('\n', at);
    const std::string line = shown.substr(at, end - at);
    at = end + 1;
    if (!line.starts_with("T.BGR:") || line.size() < 7 || line[6] < '0' || line[6] > '9') continue;
    size_t pos = 6;
    const uint64_t number = std::stoull(line.substr(pos), &pos);
    if (line[6 + pos] != ':') continue;
    const uint64_t column = std::stoull(line.substr(6 + pos + 1));
    places.push_back(line_starts[number - 1] + column - 1);
  }
  return places;
}

void ExpectPlacesReRead(const std::string& source, const std::vector<testing::Found>& diagnostics,
                        const std::map<uint64_t, std::string>& tokens) {
  auto data = std::make_shared<const std::string>(source);
  common::Reader file = common::MemoryReader(data, "T.BGR");
  auto shown = std::make_shared<std::string>();
  common::Writer out = common::MemoryWriter(shown, "err");
  Reporter reporter(file, "T.BGR", ReportOptions{}, out);
  std::vector<uint64_t> expected;
  for (const testing::Found& d : diagnostics) {
    reporter.Report(d.diagnostic);
    expected.push_back(d.span.offset);
    for (const testing::FoundNote& note : d.notes)
      if (note.span) expected.push_back(note.span->offset);
    // What the place names.
    ASSERT_LE(d.span.offset + d.span.length, source.size());
    const auto* token = TokenAround(tokens, d.span.offset);
    switch (d.category) {
      case Category::kBedingung:
        ASSERT_NE(token, nullptr);
        EXPECT_EQ(token->second[0], '(');
        break;
      case Category::kKommentar:
        EXPECT_EQ(source[d.span.offset], '{');
        break;
      case Category::kZeichen:
      case Category::kUtf8:
        EXPECT_EQ(token, nullptr);
        break;
      default:
        if (d.severity == Severity::kWarning && d.category == Category::kEnde) break;
        ASSERT_TRUE(tokens.count(d.span.offset)) << d.message;
        EXPECT_EQ(d.span.length, std::min<size_t>(tokens.at(d.span.offset).size(), 130));
        if (d.message.starts_with("Regel ") || d.message.starts_with("Verweis ")) {
          EXPECT_EQ(d.message.find(tokens.at(d.span.offset).substr(0, 20)), d.message.find(' ') + 1) << d.message;
        }
    }
  }
  out.Flush();
  EXPECT_EQ(PlacesShown(source, *shown), expected);
}

TEST(Properties, HoldOnGeneratedGrammars) {
  int clean = 0;
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE(seed);
    const std::string source = testing::GenerateGrammar(seed, seed % 2 == 0);
    auto rules = std::make_unique<translator::RuleTable>();
    const std::vector<testing::Found> diagnostics = testing::CheckText(source, rules.get());
    const std::map<uint64_t, std::string> tokens = TokensOf(source);

    common::MemoryFileSystem fs;
    fs.Set("F.BGR", source);
    const std::string console = Umsetzen(fs);
    ExpectUmsetzenMessagesFound(console, diagnostics, tokens);
    ExpectPlacesReRead(source, diagnostics, tokens);

    // The rule table, as umsetzen's first pass fills it.
    auto collected = std::make_unique<translator::RuleTable>();
    auto ignored = std::make_shared<std::string>();
    common::Writer quiet = common::MemoryWriter(ignored, "console");
    translator::Console report(quiet);
    translator::CollectRules(fs.OpenRead("F.BGR").Take(), report, *collected);
    ASSERT_EQ(rules->count, collected->count);
    for (const std::string& name : translator::testing::ReferenceRuleNames(source))
      EXPECT_EQ(translator::FindRuleNumber(*rules, name), translator::FindRuleNumber(*collected, name)) << name;

    if (testing::ErrorCount(diagnostics) > 0) continue;
    ++clean;
    EXPECT_EQ(console, "Umsetzen         : F.BGR  -->  F.GRA  (" + std::to_string(rules->count) + ") Regeln\r\n")
        << source;
    EXPECT_EQ(Silben(fs), "Silben z\x84hlen    : F.GRA  -->  F.GRA\r\n") << source;
  }
  // Enough of the generated grammars are clean for the last two to say
  // something.
  EXPECT_GT(clean, 100);
}

}  // namespace
}  // namespace grammatik
