#include "translator/compiled_grammar.h"

namespace translator {

void FlushGrammarBlock(GrammarOutput& out) {
  size_t used = out.used;
  out.used = 0;
  out.writer.Write(std::string_view(out.block.get(), used));
}

void CloseGrammar(GrammarOutput& out) {
  FlushGrammarBlock(out);
  out.writer.Close();
}

void WriteBlanks(GrammarOutput& out, int count) {
  static constexpr std::string_view kBlanks = "                                ";
  while (count > 0) {
    int n = count < static_cast<int>(kBlanks.size()) ? count : static_cast<int>(kBlanks.size());
    WriteText(out, kBlanks.substr(0, n));
    count -= n;
  }
}

namespace {

// Writes `number` in decimal, with blanks in front up to `width` columns.
void WriteDecimal(GrammarOutput& out, int number, int width) {
  char digits[16];
  int length = 0;
  unsigned u = number < 0 ? 0u - static_cast<unsigned>(number) : static_cast<unsigned>(number);
  do {
    digits[sizeof digits - 1 - length++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (number < 0) digits[sizeof digits - 1 - length++] = '-';
  while (length < width) digits[sizeof digits - 1 - length++] = ' ';
  WriteText(out, std::string_view(digits + sizeof digits - length, length));
}

}  // namespace

void WriteRuleNumber(GrammarOutput& out, int number) {
  if (number < 1 || number > 9999) return WriteDecimal(out, number, 4);
  // The common case, four columns exactly.
  char column[4];
  for (int i = 3; i >= 0; --i) {
    column[i] = number == 0 ? ' ' : static_cast<char>('0' + number % 10);
    number /= 10;
  }
  WriteText(out, std::string_view(column, 4));
}

void WriteWordLabel(GrammarOutput& out, uint64_t label) {
  unsigned four = static_cast<unsigned>(label % 10000);
  char text[6] = {'%', '%'};
  for (int i = 5; i >= 2; --i) {
    text[i] = static_cast<char>('0' + four % 10);
    four /= 10;
  }
  WriteText(out, std::string_view(text, sizeof text));
}

void WriteStartRule(GrammarOutput& out) {
  WriteText(out, "   1 SATZ ");
  // The first source rule's number, without leading blanks.
  WriteDecimal(out, SourceRuleNumber(1), 0);
  WriteText(out, " : 0 0 0 |");
  EndLine(out);
  WriteText(out, "#");
  EndLine(out);
  EndLine(out);
}

}  // namespace translator
