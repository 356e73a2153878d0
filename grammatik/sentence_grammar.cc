// SPDX-License-Identifier: MIT
#include "grammatik/sentence_grammar.h"

#include <algorithm>

#include "syllables/number.h"

namespace grammatik {
namespace {

/// The characters of a token that the reader keeps.
constexpr size_t kKeptCharacters = 130;

}  // namespace

// For "_x%abc" the "_" goes first, leaving "x%abc"; its second character is "%", so "abc" remains.
std::string_view WrittenWord(std::string_view terminal) {
  // The min keeps substr from throwing on an empty terminal, which gives an empty word.
  std::string_view word = terminal.substr(std::min<size_t>(1, terminal.size()));
  if (word.size() >= 2 && word[1] == '%') word.remove_prefix(2);
  return word;
}

int16_t CountOf(std::string_view token) {
  return syllables::ReadNumber(token.substr(0, kKeptCharacters)).value_or(0);
}

// Node numbers put the classes first, alternative numbers put them last. With two source rules of
// five alternatives in all, the source rules are nodes 8 and 9 and own alternatives 0 to 4, while
// the first class word is alternative 5.
SentenceGrammar::SentenceGrammar(const translator::SourceGrammar& grammar, std::string_view source,
                                 const WordClasses& classes)
    : grammar_(grammar), source_(source), classes_(classes) {
  const auto source_alternatives = static_cast<uint32_t>(grammar.alternatives.size());
  const size_t nodes = kClassCount + grammar.rules.size();
  // The entry past the last node makes node_count() right from here on; NodeOfNumber relies on it
  // while the factors are built below.
  node_begin_.resize(nodes + 1);
  // Ends are stored apart because node order is not alternative order: the end of class 7 is not
  // the beginning of node 8.
  node_end_.resize(nodes);
  alternative_node_.resize(source_alternatives);
  factor_begin_.reserve(source_alternatives + 1);
  factors_.reserve(grammar.items.size());

  for (size_t k = 0; k < grammar.rules.size(); ++k) {
    const translator::SourceRule& rule = grammar.rules[k];
    const auto node = static_cast<int32_t>(kClassCount + k);
    node_begin_[static_cast<size_t>(node)] = rule.first_alternative;
    node_end_[static_cast<size_t>(node)] = rule.first_alternative + rule.alternative_count;
    for (uint32_t a = rule.first_alternative; a < rule.first_alternative + rule.alternative_count; ++a)
      alternative_node_[a] = node;
  }
  for (uint32_t a = 0; a < source_alternatives; ++a) {
    // Pushed before the items are looked at, so an alternative that yields no factors still has an
    // entry and an empty range.
    factor_begin_.push_back(static_cast<uint32_t>(factors_.size()));
    const translator::SourceAlternative& alternative = grammar.alternatives[a];
    for (uint32_t i = alternative.first_item; i < alternative.first_item + alternative.item_count; ++i) {
      const translator::SourceItem& item = grammar.items[i];
      Factor f;
      f.item = i;
      if (item.kind == translator::ItemKind::kReference) {
        f.node = NodeOfNumber(item.number);
        // A node of -1 equals kWord, so an unresolved reference kept here would be taken for a
        // word.
        if (f.node < 0) continue;
      } else if (item.kind == translator::ItemKind::kTerminal) {
        const auto data = [&](uint32_t k) {
          return k < item.data_count ? SpanText(source, grammar.data[item.first_data + k]) : std::string_view();
        };
        // f.node keeps its default, which is kWord. A data token the item lacks is read as an
        // empty one.
        f.least = CountOf(data(0));
        f.greatest = CountOf(data(1));
      } else {
        continue;
      }
      factors_.push_back(f);
    }
  }
  // The words of the classes, one alternative each.
  uint32_t next = source_alternatives;
  for (int32_t c = 0; c < kClassCount; ++c) {
    node_begin_[static_cast<size_t>(c)] = next;
    const size_t index = static_cast<size_t>(c);
    // A class without a rule list gets an empty range of alternatives.
    const size_t count = index < classes.rules.size() ? classes.rules[index].size() : 0;
    for (size_t w = 0; w < count; ++w) {
      const ClassWord& word = classes.rules[index][w];
      factor_begin_.push_back(static_cast<uint32_t>(factors_.size()));
      // One factor per word, pushed in step with alternative_node_, so `next` stays the index of
      // the alternative being added.
      factors_.push_back(Factor{kWord, word.least, word.greatest, static_cast<uint32_t>(w)});
      alternative_node_.push_back(c);
      ++next;
    }
    node_end_[index] = next;
  }
  // Closes the last alternative, since EndFactor reads the entry after it.
  factor_begin_.push_back(static_cast<uint32_t>(factors_.size()));
  node_begin_[nodes] = next;
}

int32_t SentenceGrammar::NodeOfNumber(int number) const {
  if (number == 1) return start();
  if (number >= 2 && number <= 9) return number - 2;
  // Computed in 64 bits so that no int can overflow before the range check.
  const int64_t node = int64_t{number} - 10 + kClassCount;
  if (number < 10 || node >= node_count()) return -1;
  return static_cast<int32_t>(node);
}

std::string_view SentenceGrammar::RuleName(int32_t node) const {
  if (IsClass(node)) {
    const auto c = static_cast<size_t>(node);
    return c < classes_.names.size() ? std::string_view(classes_.names[c]) : std::string_view();
  }
  return SpanText(source_, grammar_.rules[static_cast<size_t>(node - kClassCount)].name);
}

// The item of a factor indexes the source items or the words of a class, so `alternative` must be
// the one that holds `word`.
std::string_view SentenceGrammar::WordText(uint32_t alternative, const Factor& word) const {
  if (IsSourceAlternative(alternative)) return WrittenWord(SpanText(source_, grammar_.items[word.item].span));
  return classes_.rules[static_cast<size_t>(NodeOf(alternative))][word.item].text;
}

// Uses a stack of its own instead of recursion. If alternative 5 is a word and then a class whose
// word is alternative 12, the trace 5, 2, 12, 1 gives Enter at depth 0, Word with 2, Enter at
// depth 1, Word with 1, then Leave at 1 and 0. The visitor has already seen the valid beginning
// when false is returned.
bool WalkDerivation(const SentenceGrammar& g, int32_t root, const Derivation& d, DerivationVisitor& visitor) {
  // Each open rule: its alternative and the next factor to read.
  struct Open {
    uint32_t alternative;
    uint32_t next;
  };
  std::vector<Open> open;
  size_t at = 0;
  const auto enter = [&](int32_t node) {
    if (at >= d.trace.size()) return false;
    const uint32_t alternative = d.trace[at++];
    if (alternative < g.FirstAlternative(node) || alternative >= g.EndAlternative(node)) return false;
    // Called before the push, so the depth counts the enclosing rules; Leave is called after the
    // pop and gives the same depth.
    visitor.Enter(node, alternative, static_cast<int>(open.size()));
    open.push_back({alternative, g.FirstFactor(alternative)});
    return true;
  };
  if (!enter(root)) return false;
  while (!open.empty()) {
    Open& top = open.back();
    if (top.next == g.EndFactor(top.alternative)) {
      open.pop_back();
      visitor.Leave(static_cast<int>(open.size()));
      continue;
    }
    // `next` must advance before enter(), whose push_back may move the stack and leave `top`
    // dangling.
    const Factor& f = g.factor(top.next++);
    if (f.node != kWord) {
      if (!enter(f.node)) return false;
      continue;
    }
    if (at >= d.trace.size()) return false;
    const uint32_t count = d.trace[at++];
    // A negative least counts as 0: bounds -1 and 3 admit 0 to 3.
    if (static_cast<int64_t>(count) < std::max<int64_t>(f.least, 0) || static_cast<int64_t>(count) > f.greatest)
      return false;
    visitor.Word(top.alternative, f, static_cast<int>(count), static_cast<int>(open.size()));
  }
  return at == d.trace.size();
}

// A trace that is no derivation of `root` gives the words met before the walk stopped.
Sentence SentenceOf(const SentenceGrammar& g, int32_t root, const Derivation& d) {
  struct Collect : DerivationVisitor {
    const SentenceGrammar& g;
    Sentence sentence;
    explicit Collect(const SentenceGrammar& grammar) : g(grammar) {}
    void Enter(int32_t, uint32_t, int) override {}
    void Word(uint32_t alternative, const Factor& word, int count, int) override {
      if (!sentence.words.empty()) sentence.words.push_back(' ');
      sentence.words.append(g.WordText(alternative, word));
      sentence.syllables += count;
    }
  } collect(g);
  WalkDerivation(g, root, d, collect);
  return collect.sentence;
}

}  // namespace grammatik
