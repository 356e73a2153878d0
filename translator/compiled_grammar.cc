#include "translator/compiled_grammar.h"

#include <cstring>

#include "common/digit_pairs.h"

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

namespace {

// Puts `number` in decimal, with blanks in front up to `width` columns.
char* PutDecimal(char* to, int number, int width) {
  char digits[16];
  int length = 0;
  unsigned u = number < 0 ? 0u - static_cast<unsigned>(number) : static_cast<unsigned>(number);
  do {
    digits[sizeof digits - 1 - length++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (number < 0) digits[sizeof digits - 1 - length++] = '-';
  while (length < width) digits[sizeof digits - 1 - length++] = ' ';
  std::memcpy(to, digits + sizeof digits - length, static_cast<size_t>(length));
  return to + length;
}

}  // namespace

char* PutWideRuleNumber(char* to, int number) { return PutDecimal(to, number, 4); }

char* PutWordLabel(char* to, uint64_t label) {
  unsigned four = static_cast<unsigned>(label % 10000);
  to[0] = '%';
  to[1] = '%';
  common::PutDigitPair(to + 2, four / 100);
  common::PutDigitPair(to + 4, four % 100);
  return to + 6;
}

void WriteRuleNumber(GrammarOutput& out, int number) {
  char* start = StartPiece(out);
  EndPiece(out, start, PutRuleNumber(start, number));
}

void WriteWordLabel(GrammarOutput& out, uint64_t label) {
  char* start = StartPiece(out);
  EndPiece(out, start, PutWordLabel(start, label));
}

void WriteStartRule(GrammarOutput& out) {
  WriteText(out, "   1 SATZ ");
  // The first source rule's number, without leading blanks.
  char* start = StartPiece(out);
  EndPiece(out, start, PutDecimal(start, SourceRuleNumber(1), 0));
  WriteText(out, " : 0 0 0 |");
  EndLine(out);
  WriteText(out, "#");
  EndLine(out);
  EndLine(out);
}

}  // namespace translator
