// SPDX-License-Identifier: MIT
// Grammars made by hand for the readers of the source's structure: a
// source written rule by rule together with the SourceGrammar that the one
// walk gives of it, so that a test of a reader needs no walk.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "translator/source_grammar.h"

namespace grammatik::testing {

/// A grammar source and its structure, built together.
class SourceFixture {
 public:
  /// Begins rule `name`; the rule before it, if any, is closed with "#".
  SourceFixture& Rule(std::string_view name);

  /// An alternative of the rule begun last, of `items`: a token that
  /// begins with "_" is a word and gets the data "1 2 0 0 0", or the
  /// tokens after it as its first data tokens and "0" for the rest (it
  /// must be the alternative's one item); one that begins with "(" a
  /// condition; one with ":" a copied item; any other a reference, resolved as the second pass resolves it (the
  /// first rule of its first 20 characters, then the word classes, else
  /// 1). A sequence is closed with ": 0 |".
  SourceFixture& Alternative(const std::vector<std::string>& items);

  /// The source text, every rule closed.
  std::string Text() const;

  /// The structure of Text().
  translator::SourceGrammar Grammar() const;

 private:
  /// Writes the source into `text` and gives its structure.
  translator::SourceGrammar BuildInto(std::string& text) const;

  struct Alt {
    std::vector<std::string> items;
  };
  struct FixtureRule {
    std::string name;
    std::vector<Alt> alternatives;
  };
  std::vector<FixtureRule> rules_;
};

}  // namespace grammatik::testing
