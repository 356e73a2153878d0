// SPDX-License-Identifier: MIT
// The grammar as a picture: its rule graph in Graphviz's dot language, a
// node per rule (its name as written, its number in the compiled grammar,
// its syllable counts when known), an edge per alternative that refers to
// a rule, the word classes as nodes of their own kind, the unreachable rules
// apart, the rules on a recursion in one colour with the references that
// close a cycle marked, and the rules with an error in red with the
// diagnostics as their tooltip. It draws from the one reading of the source
// (translator/source_grammar.h) and from what the check and silben found.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/writer.h"
#include "grammatik/graph.h"
#include "translator/source_grammar.h"

namespace grammatik {

/// A rule's least and greatest syllable count, as silben gives them.
struct SyllableRange {
  /// The least count.
  int16_t least = 0;
  /// The greatest count; 1000 for one without bound.
  int16_t greatest = 0;
};

/// What the picture shows beside the source's structure.
struct PictureFacts {
  /// The name of the graph, such as the source's base name.
  std::string title;
  /// Per rule, entry k - 1 for rule k: the messages of its errors, code
  /// page 437, empty for none. Shorter than the rules: the rest have none.
  std::vector<std::vector<std::string>> errors;
  /// The messages of the errors that stand before the first rule; the
  /// picture shows them under the graph.
  std::vector<std::string> file_errors;
  /// Per rule, entry k - 1 for rule k: its syllable counts; empty when
  /// they are not known (the grammar has an error).
  std::vector<SyllableRange> bounds;
};

/// Which part of the graph to draw.
struct PictureChoice {
  /// The rule (from 1) that the part is drawn around; 0 for the whole
  /// graph.
  int rule = 0;
  /// The most references from `rule` to a rule drawn; nullopt for no limit.
  std::optional<int> depth;
  /// True to follow the references backwards: who uses the rule, not what
  /// it uses.
  bool upwards = false;
};

/// The graph of the references between rules as the check builds it for
/// its warnings (node 0 SATZ, node k rule k; a reference to a name that is
/// neither a rule nor a word class leads to SATZ, as umsetzen writes it).
ReferenceGraph ReferenceGraphOf(const translator::SourceGrammar& grammar);

/// The node of the picture for the reference number `number`: 0 is SATZ, k
/// (1..rules) rule k, rules + c (c 1..8) word class c, and k + 8 the number
/// of a rule k past the rules, which a reference names when umsetzen's
/// first pass counts more rules than its second reads.
int PictureNodeOfNumber(const translator::SourceGrammar& grammar, int number);

/// Which nodes (numbered as PictureNodeOfNumber numbers them) lie within
/// `choice.depth` references of rule `choice.rule`, in its direction; every
/// node when choice.rule is 0.
std::vector<bool> NodesWithin(const translator::SourceGrammar& grammar, const PictureChoice& choice);

/// Writes the picture of `grammar`, read from `source`, to `out`.
void WritePicture(std::string_view source, const translator::SourceGrammar& grammar, const PictureFacts& facts,
                  const PictureChoice& choice, common::Writer& out);

}  // namespace grammatik
