// SPDX-License-Identifier: MIT
// The second pass's writing of the compiled grammar as a handler of the
// walk (walk.h): umsetzen's second pass walks the source with it alone; a
// caller that walks the source for ends of its own joins it to its handler
// (BothHandlers), so that one reading serves both.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/diagnostics.h"
#include "common/writer.h"
#include "translator/compiled_grammar.h"
#include "translator/kinds.h"
#include "translator/rule_table.h"
#include "translator/walk.h"

namespace translator {

/// Writes every rule of the walk under its number to `out`, with its
/// references resolved through `rules` and the word classes, conditions,
/// words and data tokens copied and the marked words labelled from "%%0001"
/// on; the undefined references and a rule cut off by the end of the file go
/// to `report`. The start rule in front is the caller's (WriteStartRule).
struct Translation : WalkEvents {
  using WithoutSpans = void;

  /// `rules` must be filled before the walk reaches the first reference.
  Translation(common::Writer& out, common::DiagnosticSink& report, const RuleTable& rules)
      : out(out), report(report), rules(rules) {}

  /// Ends the line being written.
  void EndLine() {
    out.EndLine();
    line_open = false;
  }

  /// The rule's head line.
  void BeginRule(const Token& name, SourceSpan, int rule) {
    // The rule's number is wider than the table's, so that rules past the
    // table's size are still numbered on.
    WriteRuleHead(out, SourceRuleNumber(rule), name.view());
    rule_name_length = name.length;
    line_open = true;
  }
  /// The indent of every alternative after the first.
  void BeginAlternative(int index) {
    // Every alternative's first item stands in the column after the head.
    if (index == 0) return;
    WriteAlternativeIndent(out, rule_name_length);
    line_open = true;
  }
  /// An item as the compiled grammar holds it.
  void Item(const Token& token, SourceSpan, ItemKind kind, int) {
    switch (kind) {
      case ItemKind::kCondition:
        WriteCondition(out, token.view().substr(1));
        return;
      case ItemKind::kCopied:
        WriteCopiedItem(out, token.view());
        return;
      case ItemKind::kTerminal: {
        // The word, with a label when its third character is "%"; its five
        // data tokens follow on the same line.
        std::string_view word = token.view().substr(1);
        if (word.size() >= 2 && word[1] == '%') {
          word.remove_prefix(2);
          WriteWordLabel(out, ++label_counter);
        }
        out.Write(word);
        return;
      }
      case ItemKind::kReference:
        WriteRuleNumber(out, ResolveRuleNumber(rules, token, report));
        return;
    }
  }
  /// A word's data token, the fifth ending its line.
  void WordData(const Token& token, SourceSpan, int index) {
    WriteWordData(out, token.view());
    if (index == 4) EndLine();
  }
  /// The colon closing: the colon with the syllable fields, the first data
  /// token and a line end, the second data token and a line end.
  void Colon(const Token&, SourceSpan, bool) {
    BeginColonClosing(out);
    line_open = true;
  }
  /// A data token of the colon closing, on a line of its own.
  void ColonData(const Token& token, SourceSpan, int) {
    out.Write(token.view());
    EndLine();
  }
  /// The rule's end line.
  void EndRule(const Token&, SourceSpan) { WriteRuleEnd(out); }
  /// The end of the file ends the rule and the source: the rule is closed
  /// as it stands, and what was written is kept.
  void CutOff(const Token& name, SourceSpan, bool) {
    if (line_open) EndLine();
    WriteRuleEnd(out);
    Report(report, Kind::kCutOffRule, {name.offset, static_cast<uint32_t>(name.length)},
           {std::string(name.view())});
  }

  /// Where the grammar goes.
  common::Writer& out;
  /// Where the diagnostics go.
  common::DiagnosticSink& report;
  /// The rule names, as the first pass collected them.
  const RuleTable& rules;
  /// The marked words labelled so far.
  uint64_t label_counter = 0;
  /// The length of the name of the rule being written.
  size_t rule_name_length = 0;
  /// True when text has been written since the last line end.
  bool line_open = false;
};

}  // namespace translator
