// SPDX-License-Identifier: MIT
#include "grammatik/check.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/charset.h"
#include "common/run_error.h"
#include "grammatik/graph.h"
#include "grammatik/scan.h"
#include "grammatik/suggest.h"
#include "syllables/number.h"
#include "translator/compiled_grammar.h"
#include "translator/condition_check.h"
#include "translator/first_pass.h"
#include "translator/token_reader.h"
#include "translator/vocabulary.h"
#include "translator/walk.h"

namespace grammatik {
namespace {

using translator::Token;

/// Source rules that silben can hold: 1000 rules less SATZ and the eight
/// word classes.
constexpr int kMostRulesForSilben = 1000 - 9;

/// What the first reading found out about one rule of the rule table.
struct RuleFacts {
  /// Where its name stands.
  Span name;
  /// The first rule before it whose name has the same first 20
  /// characters, 0 for none.
  int same_as = 0;
  /// The word class (1..8) that its name hides, 0 for none.
  int hides_word_class = 0;
  /// A later rule has the same first 20 characters: a reference by them
  /// is ambiguous to the author.
  bool has_twin = false;
};

/// How far the walk reads on quietly after a cause was reported: what it
/// reads there follows from the cause, not from faults of its own.
enum class Recovery : uint8_t {
  kNone,
  /// Up to the end of an alternative.
  kToClosing,
  /// Up to a rule that both passes begin at the same token.
  kToRule,
};

/// The most names of rules written without a "#" before them that are
/// kept for the notes of later references.
constexpr size_t kMostUnsharpedNames = 64;

/// The most undefined names whose nearest name is remembered.
constexpr size_t kMostRemembered = 4096;

// Letters of code page 437 that are not token characters: each one ends
// the word it stands in.
bool IsLetterOutsideTokens(int c) {
  return (c >= 128 && c <= 165 && c != 129 && c != 132 && c != 142 && c != 148 && c != 153 &&
          c != 154 && !(c >= 155 && c <= 159));
}

// Everything one check works with; the walk's handler (the events are
// defined below).
struct Check : translator::WalkEvents {
  using WithFirstPassView = void;

  Check(const common::Reader& file, const std::string& file_name, translator::RuleTable& rules,
        DiagnosticSink& sink)
      : file(file), file_name(file_name), rules(rules), sink(sink) {}

  const common::Reader& file;
  const std::string& file_name;
  translator::RuleTable& rules;
  /// Set when the walk has found all it looks for: it then ends at the next
  /// rule.
  bool done = false;
  /// The names the table holds, in source order, as they were stored (at
  /// most 20 characters), for suggestions and the graph; and for each the
  /// index of its entry in `facts`.
  std::vector<std::string> rule_names;
  std::vector<size_t> rule_name_facts;
  DiagnosticSink& sink;
  /// Entry k - 1 for rule k of the rule table.
  std::vector<RuleFacts> facts;
  /// Every rule the first reading counted, past the table's size too.
  int first_pass_rules = 0;
  /// True when the source is in UTF-8 or Windows-1252: its bytes then cut
  /// words everywhere, and what follows from it is counted, not shown.
  bool utf8 = false;
  /// What the pass over the bytes found.
  SourceScan scan;
  /// The next nested comment of scan.nested that the walk has not passed.
  size_t next_nested = 0;
  /// Diagnostics left out because they follow from the encoding.
  uint64_t folded = 0;

  /// After a cause: how far the walk reads on quietly, and from which
  /// offset on a rule may end it (kToRule); the alternatives' closings
  /// (terminal or colon) read so far, and the count after which kToClosing
  /// ends.
  Recovery recovery = Recovery::kNone;
  uint64_t recover_after = 0;
  uint64_t closings = 0;
  uint64_t recover_at_closing = 0;
  /// True once a cause was reported: the graph then says nothing, since
  /// the grammar it would judge is not the one the author meant.
  bool causes = false;
  /// Where the first pass's current rule name stands.
  uint64_t first_pass_name = 0;
  /// True while a first-pass event is handled: its diagnostics are shown
  /// even while the walk reads on quietly.
  bool in_first_pass = false;
  /// An undefined reference whose cause the next token tells, with the
  /// rule it stands in.
  std::optional<Token> pending;
  /// The diagnostics of the last condition item that ends in "(" or ",",
  /// kept until the next token tells whether a blank cut it; the token's
  /// offset.
  std::vector<Diagnostic> held;
  uint64_t held_for = 0;
  /// The last condition item of the alternative: its position, the offset
  /// after it and its last character.
  int condition_position = -2;
  uint64_t condition_end = 0;
  char condition_last = 0;
  /// Where that condition item begins.
  uint64_t condition_start = 0;
  /// The last alternative ended with a terminal's data.
  bool after_terminal_closing = false;
  /// The first data token of the colon closing being read is "|".
  bool first_colon_data_is_bar = false;
  /// The second data token of the colon closing just read, when it is
  /// neither "|" nor a number: if the next alternative begins with ":", a
  /// data token was missing before it.
  std::optional<Span> odd_colon_data;
  /// Its text.
  std::string odd_colon_text;
  /// The first terminal of the alternative and its data read so far.
  Token word;
  /// The rule being walked is named "#": a "#" too many.
  bool sharp_named = false;
  /// A word "_" with nothing behind it, shown with its first data token.
  std::optional<Token> empty_word;
  /// Names of rules written without a "#" before them.
  std::vector<std::pair<std::string, Span>> unsharped;
  /// The diagnostics of the rule being walked from its first undefined
  /// reference on, kept until the rule ends: a name that a later line of
  /// the rule begins without a "#" before it is defined there, and the
  /// missing "#" is the cause. For each the name of the undefined
  /// reference it reports, or empty.
  std::vector<std::pair<Diagnostic, std::string>> rule_held;
  /// The diagnostics that rule_held takes at most before it is shown.
  static constexpr size_t kMostRuleHeld = 64;
  /// Shows what rule_held holds.
  void ShowRuleHeld() {
    std::vector<std::pair<Diagnostic, std::string>> shown = std::move(rule_held);
    rule_held.clear();
    for (const auto& [d, name] : shown) sink.Report(d);
  }
  /// Undefined references as references to the rules meant by them, for
  /// the reach of the graph alone; started at the first.
  ReferenceGraph meant;
  /// Rule `rule` meant rule `target` with an undefined reference.
  void Meant(int target) {
    if (meant.nodes == 0) StartGraph(meant, rules.count);
    AddReference(meant, rule, target);
  }
  /// What the search for the nearest name found for an undefined name:
  /// the name, the fix in the author's letter case, and the rule meant
  /// (0 for none or a word class). A source misspells the same names
  /// again and again; at most kMostRemembered are kept.
  struct Remembered {
    std::string suggestion;
    std::string fix;
    int rule = 0;
  };
  std::unordered_map<std::string, Remembered> remembered;

  // The walk of the second pass.
  const translator::TokenReader* source = nullptr;
  /// The name of the rule being walked.
  Token rule_name;
  /// Its number among the rules the walk has met, from 1.
  int rule = 0;
  /// Where the first item of the alternative being walked stands, and
  /// whether it is the rule's first alternative.
  Span first_item;
  bool first_alternative = false;
  /// The syllable counts of the word being walked, where they are numbers.
  std::optional<int16_t> counts[2];
  Span count_spans[2];
  /// Whether silben reads each count as another number than is written.
  bool count_wraps[2] = {false, false};
  /// True when a "#" stands where the two passes read it differently, or a
  /// rule is cut off by the end of the file: the rules of the two passes
  /// then no longer match, and the graph is not looked at.
  bool passes_differ = false;

  /// The references between rules.
  ReferenceGraph graph;
  /// How many rules, alternatives, items and data tokens the walk has read.
  translator::SourceGrammarSizes sizes;
  /// Called with every reference to a rule, when set: the rule it stands
  /// in, the node it refers to (0 for SATZ), and where it stands.
  std::function<void(int rule, int target, Span place)> on_reference;

  void FirstPassRuleName(const Token& name, translator::SourceSpan, int k);
  void FirstPassBody(const Token& token, translator::SourceSpan, translator::TokenRole role);
  /// Every token: the tests stay here, the reports out of line (cold: the
  /// compiler keeps them out of the walk's loop).
  void Read(const Token& token, translator::SourceSpan, translator::TokenRole, const translator::TokenReader& reader) {
    if (next_nested < scan.nested.size() && scan.nested[next_nested].end < token.offset) NestedCommentsBefore(token);
    if (!utf8 && IsLetterOutsideTokens(reader.look_ahead)) LetterAfter(token, reader);
  }
  /// The comments meant to nest that end before `token`.
  [[gnu::cold]] void NestedCommentsBefore(const Token& token);
  /// A letter of code page 437 right after `token`, which ends it.
  [[gnu::cold]] void LetterAfter(const Token& token, const translator::TokenReader& reader);
  void BeginRule(const Token& name, translator::SourceSpan, int k);
  void BeginAlternative(int index) {
    ++sizes.alternatives;
    first_alternative = index == 0;
  }
  void Item(const Token& token, translator::SourceSpan, translator::ItemKind kind, int position);
  void WordData(const Token& token, translator::SourceSpan, int index);
  void Colon(const Token& token, translator::SourceSpan, bool after_terminal);
  void ColonData(const Token& token, translator::SourceSpan, int index);
  void CutOff(const Token& name, translator::SourceSpan, bool has_item);
  void EndOfSource(const translator::TokenReader& reader, bool clean, uint64_t stop);
  bool Done() const { return done; }

  void CheckDataSharp(const Token& token);
  void UnclosedComment(const translator::TokenReader& reader);
  void EndRule(const Token& sharp, translator::SourceSpan) {
    ShowRuleHeld();
    after_terminal_closing = false;
    after_last_sharp = sharp.offset + 1;
  }
  /// The offset after the "#" that ended the last rule, 0 before the first.
  uint64_t after_last_sharp = 0;

  /// Shows `d`, unless the walk reads on quietly or the encoding folds it.
  void Emit(const Diagnostic& d);
  /// A cause was reported: reads on quietly as `how` says.
  void Recover(Recovery how, uint64_t skip_closings = 0);
  /// An alternative's closing has been read.
  void Closing();
  /// The pending reference judged by the token after it (none at the end).
  /// Asked at nearly every token, and seldom with one pending: the test
  /// stays here, the judging out of line.
  void Settle(const Token* next, translator::ItemKind kind) {
    if (pending) SettlePending(next, kind);
  }
  [[gnu::cold]] void SettlePending(const Token* next, translator::ItemKind kind);
  /// The held diagnostics of a condition, shown.
  void Release();
  /// The bytes of `span` as they stand in the file: from the walk's span
  /// when it holds them (for a place near the walk it nearly always does),
  /// else read from the file.
  std::string Raw(Span span) const;
};

// Hands the diagnostics of the condition check to the check.
struct ConditionSink : DiagnosticSink {
  ConditionSink(Check& c, bool hold) : c(c), hold(hold) {}
  void Report(const Diagnostic& d) override {
    if (hold) c.held.push_back(d);
    else c.Emit(d);
  }
  Check& c;
  bool hold;
};

// Takes every diagnostic and shows none.
struct NoSink : DiagnosticSink {
  void Report(const Diagnostic&) override {}
};

Span SpanOf(const Token& token) {
  return {token.offset, static_cast<uint32_t>(std::max<size_t>(token.length, 1))};
}

std::string Text(const Token& token) { return std::string(token.view()); }

// Reports the kind `kind` at `span` with `arguments`.
void Report(Check& c, Kind kind, Span span, std::vector<std::string> arguments = {}) {
  c.Emit(Make(kind, span, std::move(arguments)));
}

// Reports the kind `kind` at `span` with one note.
void ReportNoted(Check& c, Kind kind, Span span, std::vector<std::string> arguments, Kind note,
                 std::optional<Span> at, std::vector<std::string> note_arguments = {}) {
  Diagnostic d = Make(kind, span, std::move(arguments));
  AddNote(d, note, at, std::move(note_arguments));
  c.Emit(d);
}

void Check::Emit(const Diagnostic& d) {
  if (utf8) {
    ++folded;
    return;
  }
  if (recovery != Recovery::kNone && !in_first_pass) return;
  if (!rule_held.empty()) {
    rule_held.emplace_back(d, std::string());
    if (rule_held.size() >= kMostRuleHeld) ShowRuleHeld();
    return;
  }
  sink.Report(d);
}

void Check::Recover(Recovery how, uint64_t skip_closings) {
  causes = true;
  if (how > recovery) recovery = how;
  recover_at_closing = closings + skip_closings;
}

void Check::Closing() {
  ++closings;
  if (recovery == Recovery::kToClosing && closings > recover_at_closing) recovery = Recovery::kNone;
}

std::string Check::Raw(Span span) const {
  if (source != nullptr) {
    const common::Cursor& cursor = source->file.cursor();
    const auto held = static_cast<uint64_t>(cursor.end - cursor.span);
    if (span.offset >= cursor.span_offset && span.offset - cursor.span_offset + span.length <= held)
      return std::string(reinterpret_cast<const char*>(cursor.span) + (span.offset - cursor.span_offset), span.length);
  }
  std::string bytes;
  std::optional<common::Reader> part = file.PartFrom(span.offset);
  if (!part) return bytes;
  while (bytes.size() < span.length) {
    const std::string_view available = part->Available();
    if (available.empty()) break;
    const size_t take = std::min<size_t>(available.size(), span.length - bytes.size());
    bytes.append(available.substr(0, take));
    part->Consume(take);
  }
  return bytes;
}

bool IsNumber(std::string_view text) {
  if (text.empty()) return false;
  for (char ch : text)
    if (ch < '0' || ch > '9') return false;
  return true;
}

// A reference that reads like a condition: a variable of the vocabulary,
// with or without its values.
bool LooksLikeCondition(std::string_view text) {
  const size_t cut = text.find_first_of("-+!,");
  return translator::FindAttributeVariable(text.substr(0, cut)) != nullptr;
}

// Where a token begins a line.
bool AtLineStart(const Check& c, uint64_t offset) { return offset == 0 || c.Raw({offset - 1, 1}) == "\n"; }

// The first reading: the rule names into the table, as umsetzen's first
// pass collects them.
struct RuleNames : translator::WalkEvents {
  explicit RuleNames(Check& c) : c(c) {}
  void FirstPassRuleName(const Token& name, translator::SourceSpan, int) {
    ++c.first_pass_rules;
    if (c.rules.count >= static_cast<int16_t>(translator::kRuleTableSize)) return;
    RuleFacts facts;
    facts.name = SpanOf(name);
    const int number =
        translator::FindRuleNumber(c.rules, name.view().substr(0, translator::kMaxRuleNameLength));
    if (number >= translator::SourceRuleNumber(1)) {
      facts.same_as = number - translator::SourceRuleNumber(0);
      c.facts[static_cast<size_t>(facts.same_as - 1)].has_twin = true;
    } else if (number != 0) {
      facts.hides_word_class = number - 1;
    }
    c.facts.push_back(facts);
    if (translator::AddRule(c.rules, name.view())) {
      c.rule_names.emplace_back(name.view().substr(0, translator::kMaxRuleNameLength));
      c.rule_name_facts.push_back(c.facts.size() - 1);
    }
  }
  // Only the rule names matter: the rest of a rule is passed over as the
  // first pass does.
  bool PassOver(translator::TokenReader& reader) {
    translator::SkipUncheckedTokens(reader);
    return false;
  }
  Check& c;
};

translator::TokenReader ReaderOf(const common::Reader& file) {
  std::optional<common::Reader> part = file.PartFrom(0);
  if (!part) common::ThrowRunError("Lesen", file.name(), 0);
  return translator::StartTokenReader(std::move(*part));
}

// The first reading, and in its reading of the file the pass over the
// bytes: the encoding, and comments meant to nest. Neither needs what the
// other finds; the second reading needs both.
void CollectRuleNamesAndScan(Check& c, const common::Reader& file) {
  std::optional<common::Reader> part = file.PartFrom(0);
  if (!part) common::ThrowRunError("Lesen", file.name(), 0);
  SourceScanner scanner;
  translator::TokenReader reader = translator::StartTokenReader(
      common::Reader::FromSource(std::make_unique<ScanningSource>(std::move(*part), &scanner), file.name()));
  translator::ClearRules(c.rules);
  RuleNames names(c);
  translator::WalkFirstPass(reader, names);
  // The first pass may end before the file does; the scan goes on to its
  // end.
  for (std::string_view rest = reader.file.Available(); !rest.empty(); rest = reader.file.Available())
    reader.file.Consume(rest.size());
  c.scan = scanner.Finish();
  c.utf8 = c.scan.Utf8Source() || c.scan.latin1.has_value();
}

// The encoding's diagnostic: an error when the text outside comments is
// not code page 437, with what follows from it as one note; a warning
// when only a byte-order mark or a comment is UTF-8.
void ReportEncoding(Check& c) {
  const SourceScan& scan = c.scan;
  std::optional<Diagnostic> d;
  if (scan.Utf8Source()) {
    d = Make(Kind::kUtf8Source, {*scan.utf8_outside, std::max<uint32_t>(scan.utf8_length, 1)});
    if (scan.ConvertsFromUtf8()) AddNote(*d, Kind::kNoteConvert, std::nullopt, {c.file_name});
  } else if (scan.latin1) {
    d = Make(Kind::kLatin1Source, {*scan.latin1, 1});
    AddNote(*d, Kind::kNoteConvertLatin1, std::nullopt, {c.file_name});
  }
  if (d) {
    if (c.folded > 0) AddNote(*d, Kind::kNoteFollowOn, std::nullopt, {std::to_string(c.folded)});
    c.sink.Report(*d);
    return;
  }
  if (scan.bom) c.sink.Report(Make(Kind::kUtf8Bom, {0, 3}));
  if (scan.Utf8Comment()) {
    Diagnostic w = Make(Kind::kUtf8InComment, {*scan.utf8_in_comment, 1});
    if (scan.ConvertsFromUtf8()) AddNote(w, Kind::kNoteConvert, std::nullopt, {c.file_name});
    c.sink.Report(w);
  }
}


// Marks the handling of a first-pass event.
struct FirstPassEvent {
  explicit FirstPassEvent(Check& c) : c(c) { c.in_first_pass = true; }
  ~FirstPassEvent() { c.in_first_pass = false; }
  FirstPassEvent(const FirstPassEvent&) = delete;
  FirstPassEvent& operator=(const FirstPassEvent&) = delete;
  Check& c;
};

void Check::FirstPassRuleName(const Token& token, translator::SourceSpan, int k) {
  Check& c = *this;
  Settle(&token, translator::ItemKindOf(token.text[0]));
  const FirstPassEvent event(c);
  first_pass_name = token.offset;
  if (k == static_cast<int>(translator::kRuleTableSize) + 1) {
    Report(c, Kind::kMoreRulesThanUmsetzen, SpanOf(token));
    return;
  }
  if (k > static_cast<int>(translator::kRuleTableSize)) return;
  const RuleFacts& facts = c.facts[static_cast<size_t>(k - 1)];
  const std::string name = Text(token);
  if (facts.same_as != 0) {
    const RuleFacts& first = c.facts[static_cast<size_t>(facts.same_as - 1)];
    const bool same_name = token.length <= translator::kMaxRuleNameLength &&
                           first.name.length <= translator::kMaxRuleNameLength;
    ReportNoted(c, same_name ? Kind::kDuplicateRule : Kind::kDuplicatePrefix, facts.name, {name},
                Kind::kNoteFirstDefinition, first.name);
  }
  if (facts.hides_word_class != 0) {
    const std::string word_class(translator::kWordClasses[static_cast<size_t>(facts.hides_word_class - 1)]);
    Report(c, Kind::kHidesWordClass, facts.name, {name, word_class});
  }
}

// What umsetzen's first pass does with a token of a rule body: it checks
// the length of every one and every one that begins with "(" as a
// condition.
void Check::FirstPassBody(const Token& t, translator::SourceSpan, translator::TokenRole role) {
  // The token after a pending reference tells its cause, before its own
  // diagnostics.
  if (role == translator::TokenRole::kItem) Settle(&t, translator::ItemKindOf(t.text[0]));
  const FirstPassEvent event(*this);
  if (t.length > translator::kLongestFineToken)
    Report(*this, Kind::kOverlongToken, SpanOf(t));
  if (t.text[0] == '(') {
    // A condition item that ends in "(", "," or "-" may have been cut by
    // a blank: the next token tells.
    const char last = t.text[t.length - 1];
    const bool hold = role == translator::TokenRole::kItem && (last == '(' || last == ',' || last == '-') && !utf8;
    if (hold) {
      Release();
      held_for = t.offset;
    }
    ConditionSink conditions(*this, hold);
    CheckConditionToken(t.view(), t.offset,
                        role == translator::TokenRole::kWordData || role == translator::TokenRole::kColonData,
                        conditions);
  }
}

void Check::Release() {
  std::vector<Diagnostic> shown = std::move(held);
  held.clear();
  const FirstPassEvent event(*this);
  for (const Diagnostic& d : shown) Emit(d);
}

void Check::NestedCommentsBefore(const Token& token) {
  // A comment meant to nest ends before this token: the text after its
  // first "}" was read as grammar.
  while (next_nested < scan.nested.size() && scan.nested[next_nested].end < token.offset) {
    const NestedComment& nested = scan.nested[next_nested++];
    std::string text = Raw({nested.end + 1, static_cast<uint32_t>(std::min<uint64_t>(nested.stray - nested.end - 1, 40))});
    text.erase(0, text.find_first_not_of(" \t\r\n"));
    text.erase(text.find_last_not_of(" \t\r\n") + 1);
    for (char& ch : text)
      if (ch == '\r' || ch == '\n' || ch == '\t') ch = ' ';
    Diagnostic d = Make(Kind::kNestedComment, {nested.inner, 1}, {text});
    AddNote(d, Kind::kNoteCommentEnds, Span{nested.end, 1});
    const FirstPassEvent shown(*this);
    Emit(d);
    Recover(Recovery::kToRule);
    recover_after = nested.stray;
  }
}

void Check::LetterAfter(const Token& token, const translator::TokenReader& reader) {
  const char letter = static_cast<char>(reader.look_ahead);
  Report(*this, Kind::kLetterOutsideTokens, {translator::ReadOffset(reader) - 1, 1},
         {std::string(1, letter), Text(token)});
}

// The name of a rule of the source as the author wrote it: the first
// `length` bytes of its definition.
std::string AuthorsName(const Check& c, size_t facts_index, size_t length) {
  const Span name = c.facts[facts_index].name;
  return c.Raw({name.offset, static_cast<uint32_t>(std::min<size_t>(length, name.length))});
}

// A reference whose name no rule and no word class has.
// The one known name nearest to `name`, remembered for the next time the
// same name is looked for.
Check::Remembered NearestKnown(Check& c, std::string_view name) {
  const std::string key(name);
  if (auto known = c.remembered.find(key); known != c.remembered.end()) return known->second;
  Check::Remembered found;
  // A number is no misspelt name.
  Nearest nearest(name);
  if (!IsNumber(name)) {
    for (const std::string& rule_name : c.rule_names) nearest.Consider(rule_name);
    for (std::string_view word_class : translator::kWordClasses) nearest.Consider(word_class);
  }
  found.suggestion = std::string(nearest.best);
  found.fix = found.suggestion;
  for (size_t i = 0; i < c.rule_names.size(); ++i) {
    if (c.rule_names[i].data() != nearest.best.data()) continue;
    found.fix = AuthorsName(c, c.rule_name_facts[i], found.suggestion.size());
    found.rule = static_cast<int>(c.rule_name_facts[i]) + 1;
  }
  if (c.remembered.size() < kMostRemembered) c.remembered.emplace(key, found);
  return found;
}

void UndefinedReference(Check& c, const Token& token) {
  Diagnostic d;
  std::string suggestion;
  std::string fix;
  if (token.length > translator::kMaxRuleNameLength) {
    const std::string_view head = token.view().substr(0, translator::kMaxRuleNameLength);
    const int number = translator::FindRuleNumber(c.rules, head);
    size_t k = 0;
    if (number >= translator::SourceRuleNumber(1)) {
      k = static_cast<size_t>(number - translator::SourceRuleNumber(0));
      // Two rules begin so: the author cannot tell which one umsetzen takes.
      if (!c.facts[k - 1].has_twin) {
        suggestion = std::string(head);
        fix = AuthorsName(c, k - 1, head.size());
      }
    } else if (number != 0) {
      // A word class begins so.
      suggestion = std::string(head);
      fix = suggestion;
    } else {
      // No name begins so: the nearest of the whole name, a rule or a word
      // class ("Substantiv_Taetigkeit").
      const Check::Remembered found = NearestKnown(c, token.view());
      suggestion = found.suggestion;
      fix = found.fix;
      if (found.rule != 0) c.Meant(found.rule);
    }
    d = Make(Kind::kOverlongReference, SpanOf(token), {Text(token), suggestion});
    if (k != 0 && !suggestion.empty()) AddNote(d, Kind::kNoteMeantRule, c.facts[k - 1].name);
    if (k != 0 && !c.facts[k - 1].has_twin) c.Meant(static_cast<int>(k));
  } else {
    const Check::Remembered found = NearestKnown(c, token.view());
    suggestion = found.suggestion;
    fix = found.fix;
    if (found.rule != 0) c.Meant(found.rule);
    d = Make(Kind::kUndefinedRule, SpanOf(token), {Text(token), suggestion});
    if (token.Is('|')) AddNote(d, Kind::kNoteNoSeparator, std::nullopt);
    for (const auto& [name, place] : c.unsharped)
      if (name == token.view()) AddNote(d, Kind::kNoteMeantDefinedHere, place, {name});
  }
  if (!fix.empty()) d.fixes.push_back({SpanOf(token), std::move(fix)});
  AddNote(d, Kind::kNoteRuleOne, std::nullopt);
  // Held with the rest of the rule: a later line of it may begin with the
  // name, a rule written without a "#" before it.
  if (c.recovery == Recovery::kNone && !c.utf8 && !c.in_first_pass && token.length <= translator::kMaxRuleNameLength &&
      c.rule_held.size() + 1 < Check::kMostRuleHeld) {
    c.rule_held.emplace_back(std::move(d), Text(token));
    return;
  }
  c.Emit(d);
}

// A "#" where the second pass reads an item, with `items` items of the
// alternative before it.
void SharpAsItem(Check& c, const Token& token, int items, bool first_alternative) {
  c.passes_differ = true;
  // Read on quietly: from here the passes see other rules.
  if (c.recovery != Recovery::kNone) {
    c.Recover(Recovery::kToRule);
    return;
  }
  if (items == 0 && first_alternative) {
    ReportNoted(c, Kind::kNoAlternative, SpanOf(token), {Text(c.rule_name)}, Kind::kNoteRuleStart,
                SpanOf(c.rule_name));
    return;
  }
  Report(c, Kind::kSharpInAlternative, SpanOf(token));
}

// The variable of the last condition item's last part, when that part is
// the variable alone ("(genus", then `bare`) or the variable and "-"
// ("(genus-"). Worked out from the file only when a reference after it is
// in question, which is seldom.
struct LastVariable {
  const translator::AttributeVariable* variable = nullptr;
  bool bare = false;
};

LastVariable LastVariableOf(const Check& c) {
  // The last part of a condition is short: 64 bytes hold any variable.
  const uint64_t from = std::max(c.condition_start, c.condition_end - std::min<uint64_t>(c.condition_end, 64));
  std::string condition = c.Raw({from, static_cast<uint32_t>(c.condition_end - from)});
  for (char& ch : condition) ch = static_cast<char>(common::UpcaseUmlautByte(static_cast<unsigned char>(ch)));
  std::string_view last(condition);
  const size_t cut = last.find_last_of("(,");
  if (cut != std::string_view::npos) last.remove_prefix(cut + 1);
  LastVariable found;
  found.bare = last.find_first_of("-+!") == std::string_view::npos;
  if (!found.bare) {
    if (last.size() < 2 || last.find_first_of("-+!") != last.size() - 1 || last.back() != '-') return found;
    last.remove_suffix(1);
  }
  if (!last.empty()) found.variable = translator::FindAttributeVariable(last);
  return found;
}

// How a reference right after a condition item may go on with it.
enum class Continuation : uint8_t {
  kNone,
  /// It reads like a condition of its own: after "(" or "," a blank cut
  /// it off, else a comma is missing.
  kCondition,
  /// A value of the variable after "(genus-".
  kValue,
  /// "-" and a value of the variable after "(genus".
  kDashValue,
  /// A value of the variable after "(genus".
  kBareValue,
};

// Whether only blanks stand between `from` and `to`.
bool BlanksBetween(const Check& c, uint64_t from, uint64_t to) {
  if (to < from || to - from > 4096) return false;
  return c.Raw({from, static_cast<uint32_t>(to - from)}).find_first_not_of(" \t") == std::string::npos;
}

Continuation ContinuationOf(const Check& c, const Token& token, int position, LastVariable* last = nullptr) {
  if (position != c.condition_position + 1) return Continuation::kNone;
  if (LooksLikeCondition(token.view())) return Continuation::kCondition;
  // The rest asks for a condition cut by blanks alone.
  if (!BlanksBetween(c, c.condition_end, token.offset)) return Continuation::kNone;
  const LastVariable found = LastVariableOf(c);
  if (last != nullptr) *last = found;
  if (found.variable == nullptr) return Continuation::kNone;
  const std::string_view text = token.view();
  if (c.condition_last == '-')
    return translator::IsAttributeValue(*found.variable, text) ? Continuation::kValue : Continuation::kNone;
  if (!found.bare) return Continuation::kNone;
  if (text.size() > 1 && text[0] == '-' && translator::IsAttributeValue(*found.variable, text.substr(1)))
    return Continuation::kDashValue;
  return translator::IsAttributeValue(*found.variable, text) ? Continuation::kBareValue : Continuation::kNone;
}

// An undefined reference right after a condition item that goes on with
// it: the condition was cut by a blank, or a comma is missing.
bool CutCondition(Check& c, const Token& token, int position) {
  LastVariable last;
  const Continuation how = ContinuationOf(c, token, position, &last);
  if (how == Continuation::kNone) return false;
  const Span gap{c.condition_end, static_cast<uint32_t>(token.offset - c.condition_end)};
  Diagnostic d;
  if (how != Continuation::kCondition) {
    // Only blanks between: "(genus- maskulinum", "(genus -maskulinum".
    const std::string before = how == Continuation::kValue ? "-" : std::string(last.variable->name);
    d = Make(Kind::kBlankInCondition, gap, {before, Text(token)});
    d.fixes.push_back({gap, how == Continuation::kBareValue ? "-" : ""});
    c.held.clear();
  } else if (c.condition_last == '(' || c.condition_last == ',') {
    d = Make(Kind::kBlankInCondition, gap, {std::string(1, c.condition_last), Text(token)});
    d.fixes.push_back({gap, ""});
    c.held.clear();
  } else {
    d = Make(Kind::kMissingComma, SpanOf(token), {Text(token)});
    d.fixes.push_back({gap, ","});
  }
  c.Emit(d);
  c.Recover(Recovery::kToClosing);
  return true;
}

// A reference that names nothing, in rule c.rule at `position`: a cause
// that the tokens around it tell, or an undefined rule.
void UndefinedAt(Check& c, const Token& token, int position) {
  if (c.recovery != Recovery::kNone) return UndefinedReference(c, token);
  if (CutCondition(c, token, position)) return;
  const bool number = IsNumber(token.view());
  if (position == 0 && number && c.after_terminal_closing) {
    Report(c, Kind::kTooManyWordData, SpanOf(token), {Text(token), Text(c.word)});
    c.Recover(Recovery::kToClosing);
    return;
  }
  if (position == 0 && !c.first_alternative && !number && !token.Is('|') && AtLineStart(c, token.offset)) {
    Diagnostic d = Make(Kind::kMissingSharp, SpanOf(token), {Text(token), Text(c.rule_name)});
    d.fixes.push_back({{token.offset, 0}, "#\n"});
    // The references to it earlier in the rule are undefined only because
    // of the missing "#": they are shown as notes of the cause.
    const std::string name = Text(token);
    std::erase_if(c.rule_held, [&](const std::pair<Diagnostic, std::string>& held) {
      if (held.second != name) return false;
      AddNote(d, Kind::kNoteRefersHere, held.first.span, {Text(c.rule_name), name});
      return true;
    });
    c.Emit(d);
    if (c.unsharped.size() < kMostUnsharpedNames) c.unsharped.emplace_back(Text(token), SpanOf(token));
    c.causes = true;
    return;
  }
  c.pending = token;
}

void Check::SettlePending(const Token* next, translator::ItemKind kind) {
  const Token token = *pending;
  pending.reset();
  const bool number = IsNumber(token.view());
  if (next && kind == translator::ItemKind::kReference && IsNumber(next->view()) && !number &&
      token.text[0] != '(') {
    Diagnostic d = Make(Kind::kMissingUnderscore, SpanOf(token), {Text(token), Text(token)});
    d.fixes.push_back({{token.offset, 0}, "_"});
    Emit(d);
    Recover(Recovery::kToClosing);
    return;
  }
  if (next && next->Is('|') && number) {
    Diagnostic d = Make(Kind::kMissingColon, SpanOf(token), {Text(token), Text(*next)});
    d.fixes.push_back({{token.offset, 0}, ": "});
    Emit(d);
    Recover(Recovery::kToClosing);
    return;
  }
  UndefinedReference(*this, token);
}

// A reference, in rule c.rule.
void Reference(Check& c, const Token& token, int position) {
  const int number = translator::FindRuleNumber(c.rules, token);
  int target = -1;
  if (number == 0) {
    // It becomes rule 1, SATZ, in the compiled grammar; the graph leaves
    // it out, so that no cycle or unreachable rule comes from it alone.
    UndefinedAt(c, token, position);
    return;
  }
  if (number >= translator::SourceRuleNumber(1)) target = number - translator::SourceRuleNumber(0);
  if (target < 0) return;
  AddReference(c.graph, c.rule, target);
  if (c.on_reference) c.on_reference(c.rule, target, SpanOf(token));
}

// A word, after `items` items of its alternative.
void CheckWord(Check& c, const Token& token, int items) {
  if (items > 0)
    ReportNoted(c, Kind::kItemsBeforeWord, SpanOf(token), {}, Kind::kNoteAlternativeStart, c.first_item);
  std::string_view word = token.view().substr(1);
  // A marked word is written behind its label, which begins with "%".
  if (word.size() >= 2 && word[1] == '%') return;
  if (!word.empty() && word[0] == '%') {
    // "_%HAUS": one "%" too few for a mark.
    Diagnostic d = Make(Kind::kOnePercent, SpanOf(token), {Text(token)});
    d.fixes.push_back({{token.offset + 1, 0}, "%"});
    c.Emit(d);
    return;
  }
  if (word.empty())
    // Its first data token tells whether a blank cut the word off.
    c.empty_word = token;
  else if (word[0] >= '0' && word[0] <= '9')
    Report(c, Kind::kWordBeginsWithDigit, SpanOf(token));
}

void Check::CheckDataSharp(const Token& token) {
  if (!token.Is('#')) return;
  passes_differ = true;
  {
    // Every "#" among data tokens is a fault of its own, also while the
    // walk reads on quietly.
    const FirstPassEvent shown(*this);
    Report(*this, Kind::kSharpInData, SpanOf(token));
  }
  // What the walk reads up to the next rule that both passes begin
  // follows from it.
  Recover(Recovery::kToRule);
  recover_after = token.offset;
}

void Check::BeginRule(const Token& name, translator::SourceSpan, int k) {
  ++sizes.rules;
  odd_colon_data.reset();
  ShowRuleHeld();
  // Both passes begin a rule here: the walk is back in step.
  if (recovery == Recovery::kToRule && name.offset == first_pass_name && name.offset >= recover_after)
    recovery = Recovery::kNone;
  after_terminal_closing = false;
  condition_position = -2;
  rule_name = name;
  rule = k;
  StartRule(graph, rule, SpanOf(rule_name));
  if (rule == kMostRulesForSilben + 1)
    Report(*this, Kind::kMoreRulesThanSilben, SpanOf(rule_name));
  // "#" twice: told by the rule's first item (at the end of the file the
  // end says it).
  sharp_named = name.Is('#');
}

// "#" twice: the rule meant is read as the first item of a rule named "#".
// What follows in that rule, and the graph, follow from it.
void SharpAsRuleName(Check& c, const Token& first_item) {
  c.sharp_named = false;
  if (c.recovery != Recovery::kNone) return;
  Diagnostic d = Make(Kind::kSharpAsRuleName, SpanOf(c.rule_name), {Text(first_item)});
  d.fixes.push_back({SpanOf(c.rule_name), ""});
  c.Emit(d);
  c.Recover(Recovery::kToRule);
}

void Check::Item(const Token& token, translator::SourceSpan span, translator::ItemKind kind, int position) {
  ++sizes.items;
  Settle(&token, kind);
  if (!held.empty() && held_for != token.offset &&
      !(kind == translator::ItemKind::kReference && ContinuationOf(*this, token, position) != Continuation::kNone &&
        translator::FindRuleNumber(rules, token) == 0))
    Release();
  if (position == 0) first_item = SpanOf(token);
  if (position == 0) condition_position = -2;
  if (position == 0 && sharp_named) SharpAsRuleName(*this, token);
  // Only the item right after the colon closing can tell.
  const std::optional<Span> odd_colon_data = std::exchange(this->odd_colon_data, std::nullopt);
  switch (kind) {
    case translator::ItemKind::kCondition:
      if (position == 0)
        Report(*this, Kind::kConditionFirst, SpanOf(token));
      condition_position = position;
      condition_end = span.offset + span.length;
      condition_last = token.text[token.length - 1];
      condition_start = span.offset;
      return;
    case translator::ItemKind::kCopied:
      if (position == 0 && odd_colon_data && token.Is(':') && recovery == Recovery::kNone) {
        // ": 0" and then "Nomn : 0 |": NOMN was read as the second data
        // token, and the alternative meant goes on from its ":".
        Report(*this, Kind::kDataBeforeColon, *odd_colon_data, {odd_colon_text});
        Recover(Recovery::kToClosing);
      } else if (position == 0) {
        Report(*this, Kind::kCopiedFirst, SpanOf(token), {Text(token)});
      }
      return;
    case translator::ItemKind::kTerminal:
      CheckWord(*this, token, position);
      counts[0] = counts[1] = std::nullopt;
      count_wraps[0] = count_wraps[1] = false;
      word = token;
      return;
    case translator::ItemKind::kReference:
      if (token.Is('#')) SharpAsItem(*this, token, position, first_alternative);
      else Reference(*this, token, position);
      return;
  }
}

// True when `token` reads as a condition without a fault.
bool IsSoundCondition(std::string_view token) {
  struct Sound final : translator::ConditionReader {
    void Fault(const translator::ConditionFinding&) override { sound = false; }
    bool sound = true;
  } reader;
  translator::ReadCondition(token, reader);
  return reader.sound;
}

// The five data tokens after a word; the first two are its least and
// greatest syllable counts.
// A data token that names a rule or a word class, or is a word: a data
// token is missing before it, and it is read as data.
bool DataIsItem(Check& c, const Token& token, bool after_word, int i) {
  if (c.recovery != Recovery::kNone || token.Is('#') || token.Is('|') || IsNumber(token.view())) return false;
  if (token.text[0] == '_' && token.length > 1) {
    if (after_word)
      Report(c, Kind::kTooFewWordData, SpanOf(token), {Text(token), Text(c.word), std::to_string(i)});
    else
      Report(c, Kind::kTooFewColonData, SpanOf(token), {Text(token)});
    // Its own five data tokens are read as the next alternative's items.
    c.Recover(Recovery::kToClosing, 1);
    return true;
  }
  if (token.text[0] == ':') return false;
  if (token.text[0] == '(') {
    // A condition that reads without a fault was meant for the next
    // alternative; one with faults has its own diagnostics.
    if (token.length == 1 || !IsSoundCondition(token.view())) return false;
    Report(c, Kind::kDataIsCondition, SpanOf(token), {Text(token)});
    c.Recover(Recovery::kToClosing, 1);
    return true;
  }
  const int number = translator::FindRuleNumber(c.rules, token);
  if (number == 0) return false;
  const std::string what = number >= translator::SourceRuleNumber(1) ? "einer Regel" : "einer Wortklasse";
  Report(c, Kind::kDataIsName, SpanOf(token), {Text(token), what});
  // What follows it is the rest of the alternative meant.
  c.Recover(Recovery::kToClosing, 1);
  return true;
}

// The empty word "_" that waits, shown; `first_data` is its first data
// token, or null where the source ended first. "_ Haus 1 1 0 0 0" is
// "_Haus" cut off by a blank: what follows is read on quietly.
void ShowEmptyWord(Check& c, const Token* first_data) {
  if (!c.empty_word) return;
  const Token word = *std::exchange(c.empty_word, std::nullopt);
  Diagnostic d = Make(Kind::kEmptyWord, SpanOf(word));
  // A letter, of ASCII or one of code page 437's above it, begins a word.
  const auto first = first_data != nullptr ? static_cast<unsigned char>(first_data->text[0]) : 0;
  const bool cut = ((first | 0x20) >= 'a' && (first | 0x20) <= 'z') || first >= 0x80;
  if (cut) {
    AddNote(d, Kind::kNoteBlankAfterUnderscore, SpanOf(*first_data), {Text(*first_data)});
    d.fixes.push_back({{word.offset + 1, static_cast<uint32_t>(first_data->offset - word.offset - 1)}, ""});
  }
  c.Emit(d);
  if (cut) c.Recover(Recovery::kToClosing, 1);
}

void Check::WordData(const Token& token, translator::SourceSpan, int i) {
  ++sizes.data;
  if (!held.empty()) Release();
  if (i == 0) ShowEmptyWord(*this, &token);
  CheckDataSharp(token);
  DataIsItem(*this, token, true, i);
  if (i < 2 && !token.Is('#')) {
    count_spans[i] = SpanOf(token);
    counts[i] = syllables::ReadNumber(token.view());
    // A count of decimal digits that silben reads as another number (it
    // keeps the low 16 bits: 70000 reads as 4464); below 10000 none does.
    count_wraps[i] = counts[i] && token.length >= 5 && token.length <= 10 && IsNumber(token.view()) &&
                     std::stoull(std::string(token.view())) != static_cast<unsigned long long>(*counts[i]);
    if (!counts[i])
      Report(*this, i == 0 ? Kind::kLeastNotANumber : Kind::kGreatestNotANumber, count_spans[i], {Text(token)});
  }
  if (i == 4 && counts[0] && counts[1] && *counts[0] > *counts[1]) {
    // The counts as written, and as silben reads them where that differs
    // (it keeps the low 16 bits: 99999 reads as -31073).
    std::vector<std::string> arguments;
    for (int k : {1, 0}) arguments.push_back(Raw(count_spans[k]));
    for (int k : {1, 0}) {
      std::string read = std::to_string(*counts[k]);
      const std::string& written = arguments[static_cast<size_t>(1 - k)];
      arguments.push_back(written == read || written == "+" + read ? std::string() : std::move(read));
    }
    ReportNoted(*this, Kind::kGreatestBelowLeast, count_spans[1], std::move(arguments), Kind::kNoteLeastHere,
                count_spans[0]);
  } else if (i == 4) {
    for (int k : {0, 1})
      if (count_wraps[k])
        Report(*this, Kind::kCountReadDifferently, count_spans[k], {Raw(count_spans[k]), std::to_string(*counts[k])});
  }
  if (i == 4) {
    after_terminal_closing = true;
    Closing();
  }
}

void Check::Colon(const Token& token, translator::SourceSpan, bool after_terminal) {
  Settle(&token, translator::ItemKind::kCopied);
  if (!held.empty()) Release();
  if (after_terminal)
    Report(*this, Kind::kColonAfterWord, SpanOf(token));
}

void Check::ColonData(const Token& token, translator::SourceSpan, int i) {
  ++sizes.data;
  CheckDataSharp(token);
  const bool item = DataIsItem(*this, token, false, i);
  if (i == 0) first_colon_data_is_bar = token.Is('|');
  // ": |" and then no "|": the "|" was meant as the second data token, and
  // the token read in its place begins the next alternative.
  if (i == 1 && !item && first_colon_data_is_bar && recovery == Recovery::kNone && !token.Is('|') &&
      !token.Is('#')) {
    Report(*this, Kind::kDataAfterBar, SpanOf(token), {Text(token)});
    Recover(Recovery::kToClosing, 1);
  }
  if (i == 1) {
    after_terminal_closing = false;
    Closing();
    // Looked at once the closing has ended a quiet reading: the slip may
    // follow one like it.
    if (!item && !first_colon_data_is_bar && recovery == Recovery::kNone && !token.Is('|') && !token.Is('#') &&
        !IsNumber(token.view())) {
      odd_colon_data = SpanOf(token);
      odd_colon_text = Text(token);
    }
  }
}

void Check::UnclosedComment(const translator::TokenReader& reader) {
  Report(*this, Kind::kUnclosedComment, {reader.comment_offset, 1});
}

// The file has ended inside the rule rule_name.
void Check::CutOff(const Token&, translator::SourceSpan, bool has_item) {
  ShowEmptyWord(*this, nullptr);
  ShowRuleHeld();
  // What the reference that waits tells follows from the end.
  pending.reset();
  if (!held.empty()) Release();
  // The end of the file is a fault of its own, also after a cause.
  recovery = Recovery::kNone;
  passes_differ = true;
  // The text after the last "#" is shown from its first byte, which may
  // be one that is no token character.
  Span at = SpanOf(rule_name);
  const std::string before =
      Raw({after_last_sharp, static_cast<uint32_t>(std::min<uint64_t>(rule_name.offset - after_last_sharp, 4096))});
  for (size_t i = 0; i < before.size(); ++i) {
    const auto b = static_cast<unsigned char>(before[i]);
    if (b == '{') break;
    if (b > ' ') {
      at = {after_last_sharp + i, static_cast<uint32_t>(rule_name.offset + at.length - after_last_sharp - i)};
      break;
    }
  }
  Report(*this, has_item ? Kind::kCutOffRule : Kind::kTextAfterEnd, at, {Text(rule_name)});
  if (source->comment_unclosed) UnclosedComment(*source);
}

void Check::EndOfSource(const translator::TokenReader& reader, bool clean, uint64_t stop) {
  ShowEmptyWord(*this, nullptr);
  ShowRuleHeld();
  recovery = Recovery::kNone;
  if (clean) return;
  if (reader.comment_unclosed) {
    UnclosedComment(reader);
  } else if (rule > 0) {
    // (Without a rule, the source's one fault is that it has none.)
    Report(*this, Kind::kSeparatorsAfterEnd, {stop, 1});
  }
}

// The second reading: every rule as the second pass walks it, and the
// second pass's writing in the same walk when `translation` is given.
void WalkRules(Check& c, const common::Reader& file, translator::Translation* translation = nullptr) {
  translator::TokenReader reader = ReaderOf(file);
  c.source = &reader;
  if (translation != nullptr) {
    translator::BothHandlers both(c, *translation);
    translator::WalkSource(reader, both);
  } else {
    translator::WalkSource(reader, c);
  }
  c.source = nullptr;
  c.ShowRuleHeld();
}

}  // namespace

void CheckGrammar(const common::Reader& file, const std::string& file_name,
                  translator::RuleTable& rules, DiagnosticSink& sink, translator::Translation* translation,
                  translator::SourceGrammarSizes* sizes) {
  Check c(file, file_name, rules, sink);
  CollectRuleNamesAndScan(c, file);
  StartGraph(c.graph, c.rules.count);
  WalkRules(c, file, translation);
  if (sizes != nullptr) *sizes = c.sizes;
  const bool no_rule = c.first_pass_rules == 0 && c.rule == 0;
  if (no_rule) Report(c, Kind::kNoRule, {0, 1});
  ReportEncoding(c);
  if (no_rule || c.passes_differ || c.rule != c.first_pass_rules || c.utf8 || c.causes) return;
  std::vector<std::string_view> names;
  names.reserve(static_cast<size_t>(c.rules.count));
  for (const std::string& rule_name : c.rule_names) names.push_back(rule_name);
  // No warning of a rule that no reference reaches: a duplicate, or one
  // that a misspelt reference meant.
  std::vector<bool> duplicates;
  duplicates.reserve(c.facts.size());
  for (const RuleFacts& facts : c.facts) duplicates.push_back(facts.same_as != 0);
  if (c.meant.nodes != 0) {
    ReferenceGraph reach = c.graph;
    for (size_t i = 0; i < reach.bits.size() && i < c.meant.bits.size(); ++i) reach.bits[i] |= c.meant.bits[i];
    const std::vector<bool> reached = ReachedFromStart(reach);
    for (size_t k = 1; k < reached.size() && k <= duplicates.size(); ++k)
      if (reached[k]) duplicates[k - 1] = true;
  }
  // The places of the references that the warnings show: the file is
  // walked once more, quietly, only when a warning needs them.
  const PlaceFinder find_places = [&](const std::vector<std::pair<int, int>>& wanted) {
    std::vector<std::optional<Span>> places(wanted.size());
    NoSink quiet;
    Check again(file, file_name, rules, quiet);
    again.facts = c.facts;
    again.first_pass_rules = c.first_pass_rules;
    again.utf8 = true;
    StartGraph(again.graph, c.rules.count);
    std::vector<std::vector<size_t>> wanted_in(static_cast<size_t>(c.rules.count) + 1);
    for (size_t i = 0; i < wanted.size(); ++i) wanted_in[static_cast<size_t>(wanted[i].first)].push_back(i);
    size_t found = 0;
    again.on_reference = [&](int rule, int target, Span place) {
      if (static_cast<size_t>(rule) >= wanted_in.size()) return;
      for (size_t i : wanted_in[static_cast<size_t>(rule)]) {
        if (!places[i] && wanted[i].second == target) {
          places[i] = place;
          // The rest of the file has nothing more to give.
          if (++found == wanted.size()) again.done = true;
        }
      }
    };
    WalkRules(again, file);
    return places;
  };
  CheckGraph(c.graph, names, duplicates, find_places, sink);
}

namespace {

using translator::AttributeVariable;
using translator::ConditionFault;

// The first variable that has `value` among its named values, or null.
const AttributeVariable* VariableOfValue(std::string_view value) {
  for (const AttributeVariable& variable : translator::kAttributeTable)
    if (translator::IsAttributeValue(variable, value)) return &variable;
  return nullptr;
}

// The diagnostics of one condition token: one for every fault the reading
// finds, but a value whose variable name is missing (the missing name is
// its cause), each with the nearest name of the vocabulary.
struct ConditionFaults final : translator::ConditionReader {
  ConditionFaults(std::string_view token, uint64_t offset, bool data_token, DiagnosticSink& sink)
      : token(token), offset(offset), data_token(data_token), sink(sink) {}

  // Reports a fault of the bytes [at, at + length) of the token; an empty
  // place is shown on the character before it.
  void Report(size_t at, size_t length, Kind kind, std::vector<std::string> arguments = {},
              std::string suggestion = {}) {
    if (length == 0) {
      if (at > 0 && at >= token.size()) --at;
      length = 1;
    }
    Diagnostic d = Make(kind, {offset + at, static_cast<uint32_t>(length)}, std::move(arguments));
    if (!suggestion.empty()) d.fixes.push_back({d.span, std::move(suggestion)});
    if (data_token) AddNote(d, Kind::kNoteConditionInData, std::nullopt);
    sink.Report(d);
  }

  void UnknownVariable(size_t at, std::string_view name) {
    std::string suggestion;
    std::string owner_name;
    if (const AttributeVariable* owner = VariableOfValue(name)) {
      owner_name = owner->name;
      suggestion = owner_name + "-" + std::string(name);
    } else {
      Nearest nearest(name);
      for (const AttributeVariable& variable : translator::kAttributeTable) nearest.Consider(variable.name);
      suggestion = nearest.best;
    }
    Report(at, name.size(), Kind::kUnknownVariable, {std::string(name), owner_name, suggestion}, suggestion);
  }

  void UnknownValue(size_t at, std::string_view value, const AttributeVariable& variable) {
    const std::string variable_name(variable.name);
    if (variable.value_count == 0) {
      Report(at, value.size(), Kind::kNoNamedValues, {variable_name}, std::string(translator::kAnyValue));
      return;
    }
    Nearest nearest(value);
    for (size_t i = 0; i < variable.value_count; ++i) nearest.Consider(variable.values[i]);
    std::string suggestion(nearest.best);
    std::string owner_name;
    if (suggestion.empty())
      if (const AttributeVariable* owner = VariableOfValue(value)) owner_name = owner->name;
    Report(at, value.size(), Kind::kUnknownValue, {std::string(value), variable_name, owner_name, suggestion},
           suggestion);
  }

  void Fault(const translator::ConditionFinding& f) override {
    const std::string_view name = token.substr(f.at, f.length);
    switch (f.fault) {
      case ConditionFault::kMissingVariable: return Report(f.at, 0, Kind::kMissingVariable);
      case ConditionFault::kUnknownVariable: return UnknownVariable(f.at, name);
      case ConditionFault::kMissingValue: return Report(f.at, 0, Kind::kMissingValue);
      case ConditionFault::kUnknownValue:
        // "EGALX": umsetzen takes the EGAL at its front and says nothing.
        if (!f.umsetzen_reports && name.starts_with(translator::kAnyValue))
          return Report(f.at, f.length, Kind::kAnyValueWithRest, {std::string(name), std::string(f.variable->name)});
        return UnknownValue(f.at, name, *f.variable);
      case ConditionFault::kValueWithoutVariable: return;
      case ConditionFault::kTextAfterVariable:
      case ConditionFault::kTextAfterValue:
        return Report(f.at, f.length,
                      f.fault == ConditionFault::kTextAfterValue ? Kind::kUnexpectedAfterValue
                                                                 : Kind::kUnexpectedAfterVariable,
                      {std::string(1, token[f.at])});
    }
  }

  std::string_view token;
  uint64_t offset;
  bool data_token;
  DiagnosticSink& sink;
};

}  // namespace

void CheckConditionToken(std::string_view token, uint64_t offset, bool data_token, DiagnosticSink& sink) {
  ConditionFaults faults(token, offset, data_token, sink);
  translator::ReadCondition(token, faults);
}

}  // namespace grammatik
