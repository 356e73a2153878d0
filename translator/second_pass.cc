// SPDX-License-Identifier: MIT
#include "translator/second_pass.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "translator/compiled_grammar.h"
#include "translator/token_reader.h"

namespace translator {
namespace {

// Everything one translation works with.
struct Translation {
  TokenReader& source;
  common::Writer& out;
  common::Writer& console;
  const RuleTable& rules;
  /// The marked words labelled so far.
  uint64_t label_counter;
  /// The name of the rule being written, whole.
  Token rule_name;
  /// The token read last.
  Token token;
  /// True when text has been written since the last line end.
  bool line_open = false;
};

// Reads the next token into t.token. False when the file ends first.
bool ReadToken(Translation& t) { return NextToken(t.source, &t.token); }

void EndLine(Translation& t) {
  t.out.EndLine();
  t.line_open = false;
}

// A terminal: its word, with a label when its third character is "%", and
// its five data tokens on the same line. False when the file ends first.
bool WriteTerminal(Translation& t) {
  std::string_view word = t.token.view().substr(1);
  if (word.size() >= 2 && word[1] == '%') {
    word.remove_prefix(2);
    WriteWordLabel(t.out, ++t.label_counter);
  }
  // The word goes out before the data tokens are read.
  t.out.Write(word);
  for (int i = 0; i < 5; ++i) {
    if (!ReadToken(t)) return false;
    WriteWordData(t.out, t.token.view());
  }
  EndLine(t);
  return true;
}

// Writes the item read last; sets `terminal` when it was a terminal. False
// when the file ends inside it.
bool WriteItem(Translation& t, bool& terminal) {
  terminal = false;
  switch (t.token.text[0]) {
    case '(':
      WriteCondition(t.out, t.token.view().substr(1));
      return true;
    case ':':
      WriteCopiedItem(t.out, t.token.view());
      return true;
    case '_':
      terminal = true;
      return WriteTerminal(t);
    default:
      WriteRuleNumber(t.out, ResolveRuleNumber(t.rules, t.token, t.console));
      return true;
  }
}

// The colon closing: the colon with the syllable fields, the first data
// token and a line end, the second data token and a line end. False when
// the file ends first.
bool WriteColonClosing(Translation& t) {
  BeginColonClosing(t.out);
  t.line_open = true;
  if (!ReadToken(t)) return false;
  t.out.Write(t.token.view());
  EndLine(t);
  if (!ReadToken(t)) return false;
  t.out.Write(t.token.view());
  EndLine(t);
  return true;
}

// Writes the alternatives of the current rule, whose first item was read
// last, up to and including the "#" that ends it. False when the file ends
// first.
bool WriteAlternatives(Translation& t) {
  for (bool first = true;; first = false) {
    // Every alternative's first item stands in the column after the head.
    if (!first) {
      WriteAlternativeIndent(t.out, t.rule_name.length);
      t.line_open = true;
    }
    bool terminal;
    do {
      if (!WriteItem(t, terminal)) return false;
      if (!ReadToken(t)) return false;
    } while (!terminal && !t.token.Is(':'));
    if (t.token.Is(':')) {
      if (!WriteColonClosing(t)) return false;
      if (!ReadToken(t)) return false;
    }
    if (t.token.Is('#')) {
      WriteRuleEnd(t.out);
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
  while (!AtEndOfSource(t.source) && ReadToken(t)) {
    // The name is held whole while the rule's tokens are read.
    t.rule_name = t.token;
    ++rule_counter;
    const bool has_item = ReadToken(t);
    WriteRuleHead(t.out, rule_counter, t.rule_name.view());
    t.line_open = true;
    if (!has_item || !WriteAlternatives(t)) return false;
  }
  return true;
}

void ReportDiskError(common::Writer& console) {
  console.Write("Diskettenfehler");
  console.EndLine();
}

}  // namespace

void TranslateGrammar(SourceFiles& files, common::FileSystem& fs, common::Writer& console,
                      const RuleTable& rules) {
  if (!files.source) return ReportDiskError(console);
  // A target that is the source itself (a link) would replace the source.
  const common::Result<common::FileInfo> old_target = fs.Inspect(files.target);
  if (old_target && common::SameFile(*old_target, files.source_info)) return ReportDiskError(console);
  // The grammar goes into a new file, which replaces BASE.GRA whole once it
  // is complete; a run that stops before leaves the old one.
  common::Result<common::Replacement> target = fs.BeginReplace(files.target);
  if (!target) return ReportDiskError(console);

  common::Writer& out = target->writer();
  WriteStartRule(out);
  TokenReader source = StartTokenReader(std::move(*files.source));
  Translation t{source, out, console, rules, 0, {}, {}};
  if (!WriteRules(t)) {
    // The end of the file ends the rule and the source: the rule is closed
    // as it stands, and what was written is kept.
    if (t.line_open) EndLine(t);
    WriteRuleEnd(out);
    console.Write("Fehler : Dateiende mitten in Regel ");
    console.Write(t.rule_name.view());
    console.EndLine();
  }
  source.file.Close();
  fs.Finish(*target);
  if (fs.PutInPlace(*target) != 0) ReportDiskError(console);
}

}  // namespace translator
