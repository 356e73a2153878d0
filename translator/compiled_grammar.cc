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

// "00" to "99".
struct DigitPairs {
  char text[200];
};

constexpr DigitPairs MakeDigitPairs() {
  DigitPairs d{};
  for (size_t i = 0; i < 100; ++i) {
    d.text[2 * i] = static_cast<char>('0' + i / 10);
    d.text[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return d;
}

constexpr DigitPairs kDigitPairs = MakeDigitPairs();

}  // namespace

char* PutWideRuleNumber(char* to, int number) { return PutDecimal(to, number, 4); }

char* PutWordLabel(char* to, uint64_t label) {
  unsigned four = static_cast<unsigned>(label % 10000);
  to[0] = '%';
  to[1] = '%';
  std::memcpy(to + 2, kDigitPairs.text + size_t{2} * (four / 100), 2);
  std::memcpy(to + 4, kDigitPairs.text + size_t{2} * (four % 100), 2);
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
