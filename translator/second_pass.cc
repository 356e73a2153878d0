// SPDX-License-Identifier: MIT
#include "translator/second_pass.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "translator/compiled_grammar.h"
#include "translator/token_reader.h"
#include "translator/walk.h"

namespace translator {
namespace {

// The second pass's writing of the compiled grammar, event by event of the
// walk.
struct Translation : WalkEvents {
  using WithoutSpans = void;

  Translation(common::Writer& out, common::Writer& console, const RuleTable& rules)
      : out(out), console(console), rules(rules) {}

  void EndLine() {
    out.EndLine();
    line_open = false;
  }

  void BeginRule(const Token& name, SourceSpan, int rule) {
    // The rule's number is wider than the table's, so that rules past the
    // table's size are still numbered on.
    WriteRuleHead(out, SourceRuleNumber(rule), name.view());
    rule_name_length = name.length;
    line_open = true;
  }
  void BeginAlternative(int index) {
    // Every alternative's first item stands in the column after the head.
    if (index == 0) return;
    WriteAlternativeIndent(out, rule_name_length);
    line_open = true;
  }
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
        WriteRuleNumber(out, ResolveRuleNumber(rules, token, console));
        return;
    }
  }
  void WordData(const Token& token, SourceSpan, int index) {
    WriteWordData(out, token.view());
    if (index == 4) EndLine();
  }
  // The colon closing: the colon with the syllable fields, the first data
  // token and a line end, the second data token and a line end.
  void Colon(const Token&, SourceSpan, bool) {
    BeginColonClosing(out);
    line_open = true;
  }
  void ColonData(const Token& token, SourceSpan, int) {
    out.Write(token.view());
    EndLine();
  }
  void EndRule(const Token&, SourceSpan) { WriteRuleEnd(out); }
  void CutOff(const Token& name, SourceSpan, bool) {
    // The end of the file ends the rule and the source: the rule is closed
    // as it stands, and what was written is kept.
    if (line_open) EndLine();
    WriteRuleEnd(out);
    console.Write("Fehler : Dateiende mitten in Regel ");
    console.Write(name.view());
    console.EndLine();
  }

  common::Writer& out;
  common::Writer& console;
  const RuleTable& rules;
  /// The marked words labelled so far.
  uint64_t label_counter = 0;
  /// The length of the name of the rule being written.
  size_t rule_name_length = 0;
  /// True when text has been written since the last line end.
  bool line_open = false;
};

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
  Translation translation(out, console, rules);
  WalkSource(source, translation);
  source.file.Close();
  fs.Finish(*target);
  if (fs.PutInPlace(*target) != 0) ReportDiskError(console);
}

}  // namespace translator
