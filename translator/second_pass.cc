// SPDX-License-Identifier: MIT
#include "translator/second_pass.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "translator/compiled_grammar.h"
#include "translator/token_reader.h"
#include "translator/walk.h"

namespace translator {
namespace {

// The most bytes that one event of the walk puts: a rule head with a rule
// number of the widest and a name of 130 characters, or a condition, a word
// with its label or an indent of the widest.
constexpr size_t kMostPutByAnEvent = kMaxRuleNumberLength + 1 + kMaxTokenLength + 1 + 2;
static_assert(kMostPutByAnEvent >= RuleHeadWidth(kMaxTokenLength) + 2 &&
              kMostPutByAnEvent >= kWordLabelLength + kMaxTokenLength + 2);

// The bytes that the pass puts into its own buffer before it hands them to
// the writer: at least the writer's own buffer, so that a block goes out in
// one write and is not copied again.
constexpr size_t kBlockSize = common::Writer::kMaxReserve;

// The second pass's writing of the compiled grammar, event by event of the
// walk. It puts the pieces of the lines into a block of its own and hands
// the block to the writer once it holds kBlockSize bytes.
struct Translation : WalkEvents {
  using WithoutSpans = void;

  Translation(common::Writer& out, common::Writer& console, const RuleTable& rules)
      : out(out), console(console), rules(rules) {}

  // Hands the block to the writer once it is full. Called before each event
  // puts anything, so that there is room for the event's bytes.
  void Hand() {
    if (at - block.get() >= static_cast<ptrdiff_t>(kBlockSize)) HandAll();
  }
  // Hands every byte of the block to the writer.
  void HandAll() {
    out.Write(std::string_view(block.get(), static_cast<size_t>(at - block.get())));
    at = block.get();
  }

  void EndLine() {
    at = PutLineEnd(at);
    line_open = false;
  }

  void BeginRule(const Token& name, SourceSpan, int rule) {
    Hand();
    // The rule's number is wider than the table's, so that rules past the
    // table's size are still numbered on.
    at = PutRuleHead(at, SourceRuleNumber(rule), name.view());
    rule_name_length = name.length;
    line_open = true;
  }
  void BeginAlternative(int index) {
    // Every alternative's first item stands in the column after the head.
    if (index == 0) return;
    Hand();
    at = PutAlternativeIndent(at, rule_name_length);
    line_open = true;
  }
  void Item(const Token& token, SourceSpan, ItemKind kind, int) {
    Hand();
    switch (kind) {
      case ItemKind::kCondition:
        at = PutCondition(at, token.view().substr(1));
        return;
      case ItemKind::kCopied:
        at = PutCopiedItem(at, token.view());
        return;
      case ItemKind::kTerminal: {
        // The word, with a label when its third character is "%"; its five
        // data tokens follow on the same line.
        std::string_view word = token.view().substr(1);
        if (word.size() >= 2 && word[1] == '%') {
          word.remove_prefix(2);
          at = PutWordLabel(at, ++label_counter);
        }
        at = PutText(at, word);
        return;
      }
      case ItemKind::kReference:
        at = PutRuleNumberItem(at, ResolveRuleNumber(rules, token, console));
        return;
    }
  }
  void WordData(const Token& token, SourceSpan, int index) {
    Hand();
    at = PutWordData(at, token.view());
    if (index == 4) EndLine();
  }
  // The colon closing: the colon with the syllable fields, the first data
  // token and a line end, the second data token and a line end.
  void Colon(const Token&, SourceSpan, bool) {
    Hand();
    at = PutColonOpening(at);
    line_open = true;
  }
  void ColonData(const Token& token, SourceSpan, int) {
    Hand();
    at = PutText(at, token.view());
    EndLine();
  }
  void EndRule(const Token&, SourceSpan) {
    Hand();
    at = PutRuleEnd(at);
  }
  void CutOff(const Token& name, SourceSpan, bool) {
    // The end of the file ends the rule and the source: the rule is closed
    // as it stands, and what was written is kept.
    Hand();
    if (line_open) EndLine();
    at = PutRuleEnd(at);
    console.Write("Fehler : Dateiende mitten in Regel ");
    console.Write(name.view());
    console.EndLine();
  }

  common::Writer& out;
  common::Writer& console;
  const RuleTable& rules;
  /// The block, with room behind it for one event's bytes and the slack
  /// of the Puts.
  std::unique_ptr<char[]> block = std::make_unique<char[]>(kBlockSize + kMostPutByAnEvent + kPutSlack);
  /// The end of what the block holds.
  char* at = block.get();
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
  translation.HandAll();
  source.file.Close();
  fs.Finish(*target);
  if (fs.PutInPlace(*target) != 0) ReportDiskError(console);
}

}  // namespace translator
