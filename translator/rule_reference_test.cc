/*
 * Checks that a rule reference gives the same number and the same console text by both routes:
 * directly from the rule table and through a resolver built from it in advance. One set of cases
 * drives both, so a difference between them shows up.
 */
#include "translator/rule_reference.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "translator/test_text.h"

namespace translator {
namespace {

using testing::Lines;
using testing::MemoryConsole;

struct ReferenceCase {
  const char* reference;
  int number;
  std::string message;
};

TEST(ResolveRuleNumber, SourceRulesThenWordClassesThenTheStartRule) {
  auto rules = std::make_unique<RuleTable>();
  // Entry k resolves to 9 + k, so these are 10 to 13. The second AUSSAGE takes 13, but no
  // reference reaches it.
  for (const char* name : {"AUSSAGE", "VERB", "ABCDEFGHIJKLMNOPQRSTUVWXY", "AUSSAGE"})
    AddRule(*rules, name);
  const ReferenceCase cases[] = {
      {"AUSSAGE", 10, ""},
      {"VERB", 11, ""},  // the source rule hides the word class
      {"ABCDEFGHIJKLMNOPQRST", 12, ""},
      {"ABCDEFGHIJKLMNOPQRSTUVWXY", 1,
       Lines({"Regel ABCDEFGHIJKLMNOPQRSTUVWXY nicht definiert."})},
      {"SUBSTANTIV_SACHE", 2, ""},
      {"SUBSTANTIV_PERSON", 3, ""},
      {"SUBSTANTIV_T\x8E" "TIGKEIT", 4, ""},
      {"SUBSTANTIV_ORT", 5, ""},
      {"SUBSTANTIV_EIGENNAME", 6, ""},
      {"ADJEKTIV", 8, ""},
      {"ADVERB", 9, ""},
      {"SATZ", 1, Lines({"Regel SATZ nicht definiert."})},
      {"#", 1, Lines({"Regel # nicht definiert."})},
      {"AUSSAG", 1, Lines({"Regel AUSSAG nicht definiert."})},
  };
  // Built after the last AddRule, since the resolver copies the names and would miss later ones.
  const ReferenceResolver resolver(*rules);
  for (const ReferenceCase& c : cases) {
    MemoryConsole console;
    EXPECT_EQ(ResolveRuleNumber(*rules, c.reference, console.writer), c.number) << c.reference;
    EXPECT_EQ(console.Text(), c.message) << c.reference;
    // The same through the resolver, from a token as the reader fills it.
    Token token;
    // The bytes behind the name are deliberately not zero: the key is read from the buffer at full
    // width, so leftovers must not affect the match.
    std::memset(token.text, 'Z', sizeof token.text);
    token.length = std::strlen(c.reference);
    std::memcpy(token.text, c.reference, token.length);
    MemoryConsole token_console;
    EXPECT_EQ(ResolveRuleNumber(resolver, token.text, token.length, token_console.writer), c.number)
        << c.reference;
    EXPECT_EQ(token_console.Text(), c.message) << c.reference;
  }
}

TEST(ResolveRuleNumber, WordClassesWithoutSourceRules) {
  RuleTable rules;
  MemoryConsole console;
  EXPECT_EQ(ResolveRuleNumber(rules, "VERB", console.writer), 7);
  EXPECT_EQ(console.Text(), "");
}

}  // namespace
}  // namespace translator
