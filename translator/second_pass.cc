#include "translator/second_pass.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "translator/compiled_grammar.h"
#include "translator/lexer.h"
#include "translator/rule_reference.h"

namespace translator {
namespace {

// Everything one translation works with.
struct Translation {
  TokenSource& source;
  GrammarOutput& out;
  common::Writer& console;
  const ReferenceResolver& references;
  uint64_t& label_counter;
  /// The name of the rule being written, whole.
  Token rule_name;
  /// The token read last: `length` characters at `text`, which may be read
  /// in whole blocks of kTokenCopyBlock bytes up to the next read. They
  /// lie in the stretch read ahead, or in `token`.
  const char* text = nullptr;
  size_t length = 0;
  Token token;

  bool Is(char c) const { return length == 1 && text[0] == c; }
};

// Reads the next token into t.text and t.length, from the stretch read ahead
// where it can, without a copy. False when the file ends first.
[[gnu::always_inline]] inline bool ReadToken(Translation& t) {
  if (TakeTokenTextReadAhead(t.source, &t.text, &t.length)) return true;
  if (!NextTokenBeyondReadAhead(t.source, &t.token)) return false;
  t.text = t.token.text;
  t.length = t.token.length;
  return true;
}

// Puts the token read last from its `from`-th character on, with `before`
// in front and `after` behind it.
template <size_t kBefore, size_t kAfter>
void WriteToken(Translation& t, const char (&before)[kBefore], const char (&after)[kAfter],
                size_t from = 0) {
  // The literals' sizes count their final zero.
  char* start = StartPiece(t.out);
  std::memcpy(start, before, kBefore - 1);
  char* p = PutTokenText(start + kBefore - 1, t.text + from, t.length - from);
  std::memcpy(p, after, kAfter - 1);
  EndPiece(t.out, start, p + kAfter - 1);
}

// A terminal: its word, with a label when its third character is "%", and
// its five data tokens on the same line. False when the file ends first.
bool WriteTerminal(Translation& t) {
  // The whole line is one piece.
  char* start = StartPiece(t.out);
  char* p = start;
  size_t from = 1;
  if (t.length >= 3 && t.text[2] == '%') {
    from = 3;
    p = PutWordLabel(p, ++t.label_counter);
  }
  // The word goes out before the data tokens are read.
  p = PutTokenText(p, t.text + from, t.length - from);
  for (int i = 0; i < 5; ++i) {
    if (!ReadToken(t)) {
      EndPiece(t.out, start, p);
      return false;
    }
    *p++ = ' ';
    p = PutTokenText(p, t.text, t.length);
  }
  EndPieceAndLine(t.out, p);
  return true;
}

// Writes the item read last; sets `terminal` when it was a terminal. False
// when the file ends inside it.
bool WriteItem(Translation& t, bool& terminal) {
  terminal = false;
  switch (t.text[0]) {
    case '(':
      WriteToken(t, "( ", " ", 1);
      return true;
    case ':':
      WriteToken(t, "", " ");
      return true;
    case '_':
      terminal = true;
      return WriteTerminal(t);
    default: {
      int number = ResolveRuleNumber(t.references, t.text, t.length, t.console);
      char* start = StartPiece(t.out);
      char* p = PutRuleNumber(start, number);
      *p++ = ' ';
      EndPiece(t.out, start, p);
      return true;
    }
  }
}

// The colon closing: ": 0 0 ", the first data token and a line end, the
// second data token and a line end. False when the file ends first.
bool WriteColonClosing(Translation& t) {
  char* start = StartPiece(t.out);
  std::memcpy(start, ": 0 0 ", 6);
  char* p = start + 6;
  if (!ReadToken(t)) {
    EndPiece(t.out, start, p);
    return false;
  }
  EndPieceAndLine(t.out, PutTokenText(p, t.text, t.length));
  start = StartPiece(t.out);
  if (!ReadToken(t)) return false;
  EndPieceAndLine(t.out, PutTokenText(start, t.text, t.length));
  return true;
}

// Writes the alternatives of the current rule, whose first item was read
// last, up to and including the "#" that ends it. False when the file ends
// first.
bool WriteAlternatives(Translation& t) {
  for (bool first = true;; first = false) {
    // Every alternative's first item stands in the column after the head
    // "NNNN NAME ".
    if (!first) {
      char* start = StartPiece(t.out);
      EndPiece(t.out, start, PutBlanks(start, t.rule_name.length + 6));
    }
    bool terminal;
    do {
      if (!WriteItem(t, terminal)) return false;
      if (!ReadToken(t)) return false;
    } while (!terminal && !t.Is(':'));
    if (t.Is(':')) {
      if (!WriteColonClosing(t)) return false;
      if (!ReadToken(t)) return false;
    }
    if (t.Is('#')) {
      WriteText(t.out, "#");
      EndLine(t.out);
      return true;
    }
  }
}

// Writes every rule of the source. False when the end of the file cuts off
// a rule, whose name is then in t.rule_name.
bool WriteRules(Translation& t) {
  // Wider than the table's numbers, so that rules past the table's size are
  // still numbered on.
  int rule_counter = SourceRuleNumber(0);
  // Separators or a comment after the last "#" end the source as well.
  while (!AtEndOfSource(t.source) && NextToken(t.source, &t.rule_name)) {
    ++rule_counter;
    bool has_item = ReadToken(t);
    char* start = StartPiece(t.out);
    char* p = PutRuleNumber(start, rule_counter);
    *p++ = ' ';
    p = PutToken(p, t.rule_name);
    *p++ = ' ';
    EndPiece(t.out, start, p);
    if (!has_item || !WriteAlternatives(t)) return false;
  }
  return true;
}

void ReportDiskError(common::Writer& console) {
  console.Write("Diskettenfehler");
  console.EndLine();
}

}  // namespace

void TranslateGrammar(const std::string& base_name, common::FileSystem& fs,
                      common::Writer& console, const RuleTable& rules, uint64_t& label_counter) {
  std::optional<common::Reader> file = fs.OpenRead(base_name + ".BGR");
  if (!file) return ReportDiskError(console);
  // A target that is the source itself (a link) would be emptied before it is read.
  if (fs.SameFile(base_name + ".BGR", base_name + ".GRA")) return ReportDiskError(console);
  std::optional<common::Writer> target = fs.Create(base_name + ".GRA");
  if (!target) return ReportDiskError(console);

  GrammarOutput out{std::move(*target)};
  WriteStartRule(out);
  TokenSource source = StartTokenSource(std::move(*file));
  auto references = std::make_unique<ReferenceResolver>(rules);
  Translation t{source, out, console, *references, label_counter, {}, nullptr, 0, {}};
  if (!WriteRules(t)) {
    // The end of the file ends the rule and the source: the rule is closed
    // as it stands, and what was written is kept.
    if (out.line_open) EndLine(out);
    WriteText(out, "#");
    EndLine(out);
    console.Write("Fehler : Dateiende mitten in Regel ");
    console.Write(t.rule_name.view());
    console.EndLine();
  }
  CloseGrammar(out);
  source.reader.Close();
}

}  // namespace translator
