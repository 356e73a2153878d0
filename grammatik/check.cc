// SPDX-License-Identifier: MIT
#include "grammatik/check.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "common/charset.h"
#include "common/utf8.h"
#include "translator/hints.h"
#include "common/run_error.h"
#include "common/utf8.h"
#include "grammatik/graph.h"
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
};

// Everything one check works with; the walk's handler (the events are
// defined below).
struct Check : translator::WalkEvents {
  using WithFirstPassView = void;

  Check(const std::string& file_name, translator::RuleTable& rules, DiagnosticSink& sink)
      : file_name(file_name), rules(rules), sink(sink) {}

  const std::string& file_name;
  translator::RuleTable& rules;
  /// Set when the walk has found all it looks for: it then ends at the next
  /// rule.
  bool done = false;
  /// The names the table holds, in source order, as they were stored (at
  /// most 20 characters), for suggestions and the graph.
  std::vector<std::string> rule_names;
  DiagnosticSink& sink;
  /// Entry k - 1 for rule k of the rule table.
  std::vector<RuleFacts> facts;
  /// Every rule the first reading counted, past the table's size too.
  int first_pass_rules = 0;
  /// True when the source is in UTF-8: its bytes then cut words
  /// everywhere, and they are not reported one by one.
  bool utf8 = false;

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
  /// True when a "#" stands where the two passes read it differently, or a
  /// rule is cut off by the end of the file: the rules of the two passes
  /// then no longer match, and the graph is not looked at.
  bool passes_differ = false;

  /// The references between rules.
  ReferenceGraph graph;
  /// Called with every reference to a rule, when set: the rule it stands
  /// in, the node it refers to (0 for SATZ), and where it stands.
  std::function<void(int rule, int target, Span place)> on_reference;

  void FirstPassRuleName(const Token& name, translator::SourceSpan, int k);
  void FirstPassBody(const Token& token, translator::SourceSpan, translator::TokenRole role);
  void Read(const Token& token, translator::SourceSpan, translator::TokenRole, const translator::TokenReader& reader);
  void BeginRule(const Token& name, translator::SourceSpan, int k);
  void BeginAlternative(int index) { first_alternative = index == 0; }
  void Item(const Token& token, translator::SourceSpan, translator::ItemKind kind, int position);
  void WordData(const Token& token, translator::SourceSpan, int index);
  void Colon(const Token& token, translator::SourceSpan, bool after_terminal);
  void ColonData(const Token& token, translator::SourceSpan, int) { CheckDataSharp(token); }
  void CutOff(const Token& name, translator::SourceSpan, bool has_item);
  void EndOfSource(const translator::TokenReader& reader, bool clean, uint64_t stop);
  bool Done() const { return done; }

  void CheckDataSharp(const Token& token);
  void UnclosedComment(const translator::TokenReader& reader);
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
  c.sink.Report(Make(kind, span, std::move(arguments)));
}

// Reports the kind `kind` at `span` with one note.
void ReportNoted(Check& c, Kind kind, Span span, std::vector<std::string> arguments, Kind note,
                 std::optional<Span> at, std::vector<std::string> note_arguments = {}) {
  Diagnostic d = Make(kind, span, std::move(arguments));
  AddNote(d, note, at, std::move(note_arguments));
  c.sink.Report(d);
}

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
    if (number >= translator::SourceRuleNumber(1)) facts.same_as = number - translator::SourceRuleNumber(0);
    else if (number != 0) facts.hides_word_class = number - 1;
    c.facts.push_back(facts);
    if (translator::AddRule(c.rules, name.view()))
      c.rule_names.emplace_back(name.view().substr(0, translator::kMaxRuleNameLength));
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

void CollectRuleNames(Check& c, const common::Reader& file) {
  translator::TokenReader reader = ReaderOf(file);
  translator::ClearRules(c.rules);
  RuleNames names(c);
  translator::WalkFirstPass(reader, names);
}

// A source saved as UTF-8, found in its first bytes as the hints find it.
void CheckEncoding(Check& c, const common::Reader& file) {
  std::optional<common::Reader> part = file.PartFrom(0);
  if (!part) return;
  std::string start;
  while (start.size() < translator::kHintScanLimit) {
    const std::string_view bytes = part->Available();
    if (bytes.empty()) break;
    const size_t take = std::min(bytes.size(), translator::kHintScanLimit - start.size());
    start.append(bytes.substr(0, take));
    part->Consume(take);
  }
  const std::optional<size_t> at = common::FirstUtf8Sequence(start);
  if (!at) return;
  c.utf8 = true;
  const int length = common::Utf8LeadOf(static_cast<unsigned char>(start[*at])).length;
  ReportNoted(c, Kind::kUtf8Source, {*at, static_cast<uint32_t>(std::max(length, 1))}, {}, Kind::kNoteConvert,
              std::nullopt, {c.file_name});
}

// Letters of code page 437 that are not token characters: each one ends
// the word it stands in.
bool IsLetterOutsideTokens(int c) {
  return (c >= 128 && c <= 165 && c != 129 && c != 132 && c != 142 && c != 148 && c != 153 &&
          c != 154 && !(c >= 155 && c <= 159));
}

void Check::FirstPassRuleName(const Token& token, translator::SourceSpan, int k) {
  Check& c = *this;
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
  if (t.length > translator::kLongestFineToken)
    Report(*this, Kind::kOverlongToken, SpanOf(t));
  if (t.text[0] == '(')
    CheckConditionToken(t.view(), t.offset,
                        role == translator::TokenRole::kWordData || role == translator::TokenRole::kColonData,
                        sink);
}

// A letter of code page 437 right after a token, which ends it.
void Check::Read(const Token& token, translator::SourceSpan, translator::TokenRole,
                 const translator::TokenReader& reader) {
  const int after = reader.look_ahead;
  if (!utf8 && IsLetterOutsideTokens(after)) {
    const char letter = static_cast<char>(after);
    Report(*this, Kind::kLetterOutsideTokens, {translator::ReadOffset(reader) - 1, 1},
           {std::string(1, letter), Text(token)});
  }
}

// A reference whose name no rule and no word class has.
void UndefinedReference(Check& c, const Token& token) {
  Diagnostic d;
  std::string suggestion;
  if (token.length > translator::kMaxRuleNameLength) {
    const std::string_view head = token.view().substr(0, translator::kMaxRuleNameLength);
    const int number = translator::FindRuleNumber(c.rules, head);
    if (number >= translator::SourceRuleNumber(1)) suggestion = std::string(head);
    d = Make(Kind::kOverlongReference, SpanOf(token), {Text(token), suggestion});
    if (!suggestion.empty()) {
      const size_t k = static_cast<size_t>(number - translator::SourceRuleNumber(0));
      AddNote(d, Kind::kNoteMeantRule, c.facts[k - 1].name);
    }
  } else {
    Nearest nearest(token.view());
    for (const std::string& rule_name : c.rule_names) nearest.Consider(rule_name);
    for (std::string_view word_class : translator::kWordClasses) nearest.Consider(word_class);
    suggestion = std::string(nearest.best);
    d = Make(Kind::kUndefinedRule, SpanOf(token), {Text(token), suggestion});
    if (token.Is('|')) AddNote(d, Kind::kNoteNoSeparator, std::nullopt);
  }
  if (!suggestion.empty()) d.fixes.push_back({SpanOf(token), std::move(suggestion)});
  AddNote(d, Kind::kNoteRuleOne, std::nullopt);
  c.sink.Report(d);
}

// A "#" where the second pass reads an item, with `items` items of the
// alternative before it.
void SharpAsItem(Check& c, const Token& token, int items, bool first_alternative) {
  c.passes_differ = true;
  if (items == 0 && first_alternative) {
    ReportNoted(c, Kind::kNoAlternative, SpanOf(token), {Text(c.rule_name)}, Kind::kNoteRuleStart,
                SpanOf(c.rule_name));
    return;
  }
  Report(c, Kind::kSharpInAlternative, SpanOf(token));
}

// A reference, in rule c.rule.
void Reference(Check& c, const Token& token) {
  const int number = translator::FindRuleNumber(c.rules, token.view());
  int target = -1;
  if (number == 0) {
    UndefinedReference(c, token);
    target = 0;
  } else if (number >= translator::SourceRuleNumber(1)) {
    target = number - translator::SourceRuleNumber(0);
  }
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
  if (word.empty())
    Report(c, Kind::kEmptyWord, SpanOf(token));
  else if (word[0] >= '0' && word[0] <= '9')
    Report(c, Kind::kWordBeginsWithDigit, SpanOf(token));
}

void Check::CheckDataSharp(const Token& token) {
  if (!token.Is('#')) return;
  passes_differ = true;
  Report(*this, Kind::kSharpInData, SpanOf(token));
}

void Check::BeginRule(const Token& name, translator::SourceSpan, int k) {
  rule_name = name;
  rule = k;
  StartRule(graph, rule, SpanOf(rule_name));
  if (rule == kMostRulesForSilben + 1)
    Report(*this, Kind::kMoreRulesThanSilben, SpanOf(rule_name));
}

void Check::Item(const Token& token, translator::SourceSpan, translator::ItemKind kind, int position) {
  if (position == 0) first_item = SpanOf(token);
  switch (kind) {
    case translator::ItemKind::kCondition:
      if (position == 0)
        Report(*this, Kind::kConditionFirst, SpanOf(token));
      return;
    case translator::ItemKind::kCopied:
      if (position == 0)
        Report(*this, Kind::kCopiedFirst, SpanOf(token), {Text(token)});
      return;
    case translator::ItemKind::kTerminal:
      CheckWord(*this, token, position);
      counts[0] = counts[1] = std::nullopt;
      return;
    case translator::ItemKind::kReference:
      if (token.Is('#')) SharpAsItem(*this, token, position, first_alternative);
      else Reference(*this, token);
      return;
  }
}

// The five data tokens after a word; the first two are its least and
// greatest syllable counts.
void Check::WordData(const Token& token, translator::SourceSpan, int i) {
  CheckDataSharp(token);
  if (i < 2 && !token.Is('#')) {
    count_spans[i] = SpanOf(token);
    counts[i] = syllables::ReadNumber(token.view());
    if (!counts[i])
      Report(*this, i == 0 ? Kind::kLeastNotANumber : Kind::kGreatestNotANumber, count_spans[i], {Text(token)});
  }
  if (i == 4 && counts[0] && counts[1] && *counts[0] > *counts[1])
    ReportNoted(*this, Kind::kGreatestBelowLeast, count_spans[1],
                {std::to_string(*counts[1]), std::to_string(*counts[0])}, Kind::kNoteLeastHere, count_spans[0]);
}

void Check::Colon(const Token& token, translator::SourceSpan, bool after_terminal) {
  if (after_terminal)
    Report(*this, Kind::kColonAfterWord, SpanOf(token));
}

void Check::UnclosedComment(const translator::TokenReader& reader) {
  Report(*this, Kind::kUnclosedComment, {reader.comment_offset, 1});
}

// The file has ended inside the rule rule_name.
void Check::CutOff(const Token&, translator::SourceSpan, bool has_item) {
  passes_differ = true;
  Report(*this, has_item ? Kind::kCutOffRule : Kind::kTextAfterEnd, SpanOf(rule_name), {Text(rule_name)});
  if (source->comment_unclosed) UnclosedComment(*source);
}

void Check::EndOfSource(const translator::TokenReader& reader, bool clean, uint64_t stop) {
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
}

}  // namespace

void CheckGrammar(const common::Reader& file, const std::string& file_name,
                  translator::RuleTable& rules, DiagnosticSink& sink, translator::Translation* translation) {
  Check c(file_name, rules, sink);
  CollectRuleNames(c, file);
  CheckEncoding(c, file);
  StartGraph(c.graph, c.rules.count);
  WalkRules(c, file, translation);
  if (c.first_pass_rules == 0 && c.rule == 0) {
    Report(c, Kind::kNoRule, {0, 1});
    return;
  }
  if (c.passes_differ || c.rule != c.first_pass_rules) return;
  std::vector<std::string_view> names;
  names.reserve(static_cast<size_t>(c.rules.count));
  for (const std::string& rule_name : c.rule_names) names.push_back(rule_name);
  std::vector<bool> duplicates;
  duplicates.reserve(c.facts.size());
  for (const RuleFacts& facts : c.facts) duplicates.push_back(facts.same_as != 0);
  // The places of the references that the warnings show: the file is
  // walked once more, quietly, only when a warning needs them.
  const PlaceFinder find_places = [&](const std::vector<std::pair<int, int>>& wanted) {
    std::vector<std::optional<Span>> places(wanted.size());
    NoSink quiet;
    Check again(file_name, rules, quiet);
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
      case ConditionFault::kUnknownValue: return UnknownValue(f.at, name, *f.variable);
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
