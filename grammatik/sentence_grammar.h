// SPDX-License-Identifier: MIT
// The grammar that sentences are derived from: the rules of the source, as
// the one reading of the source gives them (translator/source_grammar.h),
// and the eight word classes of the word-class file, in one table of rules
// ("nodes") whose alternatives are sequences of factors: a rule that a
// reference resolves to, or a word with its least and greatest count.
// Conditions and copied ":" items yield nothing and are no factors.
//
// A derivation is kept as one sequence of numbers in the order a reader of
// the sentence meets them: the alternative a rule takes, then for each
// factor of it either the count drawn for the word or the derivation of the
// rule referred to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "translator/source_grammar.h"

namespace grammatik {

/// A word of a word-class rule.
struct ClassWord {
  /// As the word-class file spells it, its label ("%%" and four digits)
  /// dropped.
  std::string text;
  /// Its least and greatest number of syllables.
  int16_t least = 0;
  int16_t greatest = 0;
  /// Where its token stands in the word-class file.
  translator::SourceSpan span;
};

/// The word classes as the word-class file gives them.
struct WordClasses {
  /// The eight rules in the order of the compiled grammar's rules 2 to 9,
  /// each its words in file order.
  std::vector<std::vector<ClassWord>> rules;
  /// The rule names the source refers to them by.
  std::vector<std::string> names;
  /// The file they were read from, as the messages name it, and its bytes.
  std::string file_name;
  std::string text;
};

/// One factor of an alternative.
struct Factor {
  /// The rule referred to, or kWord.
  int32_t node = -1;
  /// For a word: its least and greatest count as silben reads them.
  int16_t least = 0;
  int16_t greatest = 0;
  /// The item in SourceGrammar::items that it stands for; for a word of a
  /// word class, the index of the word in its class.
  uint32_t item = 0;
};

/// Factor::node of a word.
inline constexpr int32_t kWord = -1;

/// A derivation as the sequence of its choices (see the top of this file).
struct Derivation {
  /// The alternative of the root, then the choices under it in order.
  std::vector<uint32_t> trace;
  /// True when the depth cut-off made a rule take its shortest
  /// alternative (the sentence is shown with " (gekürzt)").
  bool cut = false;
};

class SentenceGrammar {
 public:
  /// The word classes come first: node c (0..7) is the class of number
  /// c + 2, node 7 + k the k-th source rule.
  static constexpr int32_t kClassCount = 8;

  /// The grammar of `grammar`, read from `source`, with `classes`. All
  /// three must outlive it.
  SentenceGrammar(const translator::SourceGrammar& grammar, std::string_view source, const WordClasses& classes);

  /// The number of rules, word classes included.
  int32_t node_count() const { return static_cast<int32_t>(node_begin_.size()) - 1; }
  /// The rule a sentence starts from: the first source rule, where SATZ
  /// leads; -1 when the source has none.
  int32_t start() const { return node_count() > kClassCount ? kClassCount : -1; }
  /// The rule that a reference resolved to `number` names; -1 when there
  /// is none (a number beyond the rules). SATZ (1) is the first rule.
  int32_t NodeOfNumber(int number) const;
  /// True for the rules of the word classes.
  static bool IsClass(int32_t node) { return node < kClassCount; }

  /// The alternatives of `node` are FirstAlternative .. EndAlternative - 1.
  /// Source alternatives keep their index in SourceGrammar::alternatives;
  /// the words of the classes come after them.
  uint32_t FirstAlternative(int32_t node) const { return node_begin_[static_cast<size_t>(node)]; }
  uint32_t EndAlternative(int32_t node) const { return node_end_[static_cast<size_t>(node)]; }
  /// The number of all alternatives.
  uint32_t alternative_count() const { return static_cast<uint32_t>(alternative_node_.size()); }
  /// The rule whose alternative `alternative` is.
  int32_t NodeOf(uint32_t alternative) const { return alternative_node_[alternative]; }
  /// True for an alternative of the source (not a word of a class).
  bool IsSourceAlternative(uint32_t alternative) const { return alternative < grammar_.alternatives.size(); }

  /// The factors of `alternative` are those from FirstFactor to
  /// EndFactor - 1.
  uint32_t FirstFactor(uint32_t alternative) const { return factor_begin_[alternative]; }
  uint32_t EndFactor(uint32_t alternative) const { return factor_begin_[alternative + 1]; }
  const Factor& factor(uint32_t index) const { return factors_[index]; }

  /// The rule's name as written (a class by the name references use).
  std::string_view RuleName(int32_t node) const;
  /// The word of a factor as the source or the word-class file spells it.
  std::string_view WordText(uint32_t alternative, const Factor& word) const;

  const translator::SourceGrammar& grammar() const { return grammar_; }
  std::string_view source() const { return source_; }
  const WordClasses& classes() const { return classes_; }

 private:
  const translator::SourceGrammar& grammar_;
  std::string_view source_;
  const WordClasses& classes_;
  std::vector<uint32_t> node_begin_;
  std::vector<uint32_t> node_end_;
  std::vector<int32_t> alternative_node_;
  std::vector<uint32_t> factor_begin_;
  std::vector<Factor> factors_;
};

/// The word of a terminal token as written: without its "_", and without
/// the first two characters of the rest when the second is "%" (a marked
/// word, as the translation drops them for the label).
std::string_view WrittenWord(std::string_view terminal);

/// The count a data token gives, read as silben reads numbers (the
/// token's first 130 characters); 0 when it is not a number.
int16_t CountOf(std::string_view token);

/// What WalkDerivation meets, in the order of the sentence.
class DerivationVisitor {
 public:
  virtual ~DerivationVisitor() = default;
  /// `node` takes `alternative`, at `depth` (0 for the root).
  virtual void Enter(int32_t node, uint32_t alternative, int depth) = 0;
  /// The word `word` of `alternative` with `count` syllables.
  virtual void Word(uint32_t alternative, const Factor& word, int count, int depth) = 0;
  /// The rule entered last at `depth` is done.
  virtual void Leave(int /*depth*/) {}
};

/// Walks `derivation` of `root`, calling `visitor`. False when the trace
/// is no derivation of `root` in `grammar` (an alternative of another
/// rule, a count outside its word's bounds, too few or too many entries).
bool WalkDerivation(const SentenceGrammar& grammar, int32_t root, const Derivation& derivation,
                    DerivationVisitor& visitor);

/// The words of a derivation as written, separated by blanks, and its
/// syllables.
struct Sentence {
  std::string words;
  int64_t syllables = 0;
};
Sentence SentenceOf(const SentenceGrammar& grammar, int32_t root, const Derivation& derivation);

}  // namespace grammatik
