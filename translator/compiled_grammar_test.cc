#include "translator/compiled_grammar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace translator {
namespace {

struct Output {
  std::shared_ptr<std::string> text = std::make_shared<std::string>();
  GrammarOutput out{common::Writer::ToMemory(text, "T.GRA")};
  const std::string& Text() {
    FlushGrammarBlock(out);
    out.writer.Flush();
    return *text;
  }
};

TEST(CompiledGrammar, StartRuleLines) {
  Output o;
  WriteStartRule(o.out);
  EXPECT_EQ(o.Text(), "   1 SATZ 10 : 0 0 0 |\r\n#\r\n\r\n");
  EXPECT_FALSE(o.out.line_open);
}

TEST(CompiledGrammar, RuleNumbersStandInFourColumns) {
  Output o;
  for (int n : {1, 7, 10, 999, 2009, 12345}) {
    WriteRuleNumber(o.out, n);
    WriteChar(o.out, '|');
  }
  EXPECT_EQ(o.Text(), "   1|   7|  10| 999|2009|12345|");
  EXPECT_TRUE(o.out.line_open);
}

TEST(CompiledGrammar, WordLabelsGoOnModuloTenThousand) {
  Output o;
  for (uint64_t label : {1ull, 12ull, 9999ull, 10000ull, 10001ull, 22767ull, 22768ull, 32768ull,
                         65537ull, 10000000007ull}) {
    WriteWordLabel(o.out, label);
    WriteChar(o.out, ' ');
  }
  EXPECT_EQ(o.Text(), "%%0001 %%0012 %%9999 %%0000 %%0001 %%2767 %%2768 %%2768 %%5537 %%0007 ");
}

}  // namespace
}  // namespace translator
