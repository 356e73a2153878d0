// SPDX-License-Identifier: MIT
#include "translator/compiled_grammar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/testing/memory_io.h"

namespace translator {
namespace {

TEST(CompiledGrammar, StartRuleLines) {
  auto text = std::make_shared<std::string>();
  common::Writer out = common::MemoryWriter(text, "T.GRA");
  WriteStartRule(out);
  // The text is compared only after this flush, which hands on what the writer still holds.
  out.Flush();
  // The 10 is SourceRuleNumber(1): start rule 1, word classes 2 to 9, then the first source rule.
  EXPECT_EQ(*text, "   1 SATZ 10 : 0 0 0 |\r\n#\r\n\r\n");
}

TEST(CompiledGrammar, RuleNumbersStandInFourColumns) {
  std::string text;
  for (int n : {0, 1, 7, 10, 999, 2009, 9999, 10000, 12345}) {
    char buffer[kMaxRuleNumberLength];
    // No terminating null is written, so the returned end alone bounds the text.
    text.append(buffer, PutRuleNumber(buffer, n));
    text += '|';
  }
  EXPECT_EQ(text, "   0|   1|   7|  10| 999|2009|9999|10000|12345|");
}

TEST(CompiledGrammar, TabledNumbersAreTheirDecimalText) {
  // The bound is inclusive: 10000 lies past both tables, so the rule number goes through
  // PutDecimal and the label wraps to "%%0000".
  for (int n = 0; n <= kTabledNumbers; ++n) {
    char got[kMaxRuleNumberLength], want[kMaxRuleNumberLength];
    ASSERT_EQ(std::string(got, PutRuleNumber(got, n)), std::string(want, common::PutDecimal(want, n, 4)))
        << n;
    ASSERT_EQ(std::string(got, PutWordLabel(got, static_cast<uint64_t>(n))),
              "%%" + std::string(want, common::PutDecimal(want, n % 10000, 4, '0')))
        << n;
  }
}

TEST(CompiledGrammar, WordLabelsGoOnModuloTenThousand) {
  std::string text;
  // The last value needs more than 32 bits; modulo 10000 it leaves 7, hence "%%0007".
  for (uint64_t label : {1ull, 12ull, 9999ull, 10000ull, 10001ull, 22767ull, 22768ull, 32768ull,
                         65537ull, 10000000007ull}) {
    char buffer[kWordLabelLength];
    text.append(buffer, PutWordLabel(buffer, label));
    text += ' ';
  }
  EXPECT_EQ(text, "%%0001 %%0012 %%9999 %%0000 %%0001 %%2767 %%2768 %%2768 %%5537 %%0007 ");
}

}  // namespace
}  // namespace translator
