#include "translator/second_pass.h"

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
  const RuleTable& rules;
  uint64_t& label_counter;
  /// The name of the rule being written, whole.
  Token rule_name;
  /// The token read last.
  Token token;
};

// A terminal: its word, with a label when its third character is "%", and
// its five data tokens on the same line. False when the file ends first.
bool WriteTerminal(Translation& t) {
  std::string_view word = t.token.view().substr(1);
  if (word.size() >= 2 && word[1] == '%') {
    word.remove_prefix(2);
    WriteWordLabel(t.out, ++t.label_counter);
  }
  // The word lives in the token, which the data tokens overwrite next.
  WriteText(t.out, word);
  for (int i = 0; i < 5; ++i) {
    if (!NextToken(t.source, &t.token)) return false;
    WriteChar(t.out, ' ');
    WriteText(t.out, t.token.view());
  }
  EndLine(t.out);
  return true;
}

// Writes the item in t.token; sets `terminal` when it was a terminal. False
// when the file ends inside it.
bool WriteItem(Translation& t, bool& terminal) {
  terminal = false;
  switch (t.token.text[0]) {
    case '(':
      WriteText(t.out, "( ");
      WriteText(t.out, t.token.view().substr(1));
      WriteChar(t.out, ' ');
      return true;
    case ':':
      WriteText(t.out, t.token.view());
      WriteChar(t.out, ' ');
      return true;
    case '_':
      terminal = true;
      return WriteTerminal(t);
    default:
      WriteRuleNumber(t.out, ResolveRuleNumber(t.rules, t.token.view(), t.console));
      WriteChar(t.out, ' ');
      return true;
  }
}

// The colon closing: ": 0 0 ", the first data token and a line end, the
// second data token and a line end. False when the file ends first.
bool WriteColonClosing(Translation& t) {
  WriteText(t.out, ": 0 0 ");
  for (int i = 0; i < 2; ++i) {
    if (!NextToken(t.source, &t.token)) return false;
    WriteText(t.out, t.token.view());
    EndLine(t.out);
  }
  return true;
}

// Writes the alternatives of the current rule, whose first item is in
// t.token, up to and including the "#" that ends it. False when the file
// ends first.
bool WriteAlternatives(Translation& t) {
  for (bool first = true;; first = false) {
    // Every alternative's first item stands in the column after the head
    // "NNNN NAME ".
    if (!first) WriteBlanks(t.out, static_cast<int>(t.rule_name.length) + 6);
    bool terminal;
    do {
      if (!WriteItem(t, terminal)) return false;
      if (!NextToken(t.source, &t.token)) return false;
    } while (!terminal && !t.token.Is(':'));
    if (t.token.Is(':')) {
      if (!WriteColonClosing(t)) return false;
      if (!NextToken(t.source, &t.token)) return false;
    }
    if (t.token.Is('#')) {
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
    bool has_item = NextToken(t.source, &t.token);
    WriteRuleNumber(t.out, rule_counter);
    WriteChar(t.out, ' ');
    WriteText(t.out, t.rule_name.view());
    WriteChar(t.out, ' ');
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
  std::optional<common::Writer> target = fs.Create(base_name + ".GRA");
  if (!target) return ReportDiskError(console);

  GrammarOutput out{std::move(*target)};
  WriteStartRule(out);
  TokenSource source = StartTokenSource(std::move(*file));
  Translation t{source, out, console, rules, label_counter, {}, {}};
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
