// SPDX-License-Identifier: MIT
// Test support of the sentence preview: a grammar source written rule by
// rule, with the structure that the one reading of the source gives for
// it filled in by hand, and small word classes.
#pragma once

#include <string>
#include <vector>

#include "grammatik/sentence_grammar.h"
#include "translator/source_grammar.h"

namespace grammatik::testing {

/// A source and its SourceGrammar, built together.
class SourceFixture {
 public:
  /// Starts a rule named `name`.
  SourceFixture& Rule(const std::string& name);
  /// Adds a sequence alternative closed by ": 0 |". An item that begins
  /// with "(" is a condition, one with ":" a copied item; any other is a
  /// reference, resolved when the grammar is built: to the first rule of
  /// that name, else to the word class of that name, else to 1.
  SourceFixture& Sequence(const std::vector<std::string>& items);
  /// Adds a terminal alternative: "_" `word`, `least`, `greatest`, "0 0 0".
  SourceFixture& Word(const std::string& word, const std::string& least, const std::string& greatest);
  /// Ends the rules and gives the grammar; its spans point into source().
  translator::SourceGrammar Build();
  /// The source text written so far.
  const std::string& source() const { return source_; }

 private:
  translator::SourceSpan Append(const std::string& token);
  void EndRule();

  std::string source_;
  translator::SourceGrammar grammar_;
  std::vector<std::string> names_;
  /// The name each reference item was written with.
  std::vector<std::pair<size_t, std::string>> references_;
  bool open_ = false;
};

/// Eight word classes with the names the source uses: class c has the
/// words W<c>A (1 syllable) and W<c>B (2 syllables), VERB (class 5) only
/// GEHT (1).
WordClasses SmallWordClasses();

}  // namespace grammatik::testing
