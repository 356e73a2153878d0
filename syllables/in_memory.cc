// SPDX-License-Identifier: MIT
#include "syllables/in_memory.h"

#include <utility>

#include "common/reader.h"
#include "common/writer.h"
#include "syllables/rewrite.h"

namespace syllables {

// Counts a grammar held as bytes and writes the counted grammar in a second pass over the same
// bytes. The count collects findings in a list and derives the SATZ bounds from the loaded graph;
// the copy then takes its bounds from that graph, so both steps need the same unchanged input.
GrammarCount CountGrammarInMemory(std::string_view grammar) {
  common::Reader input = common::Reader::FromBytes(grammar, "Grammatik");
  FindingList findings;
  GrammarCount count{CountGrammar(input, findings), {}, {}};
  count.satz = SatzBounds(count.counted);
  count.findings = std::move(findings.findings);
  return count;
}

void WriteCountedGrammar(std::string_view grammar, const GrammarCount& count, common::Writer& output) {
  // The copy reads the grammar from its start, as the rewrite does.
  common::Reader input = common::Reader::FromBytes(grammar, "Grammatik");
  CopyWithBounds(input, output, count.counted.graph);
}

CountedGrammar CountGrammarBytes(std::string_view grammar) {
  GrammarCount count = CountGrammarInMemory(grammar);
  CountedGrammar result;
  common::Writer output = common::Writer::ToString(result.bytes, "Grammatik");
  WriteCountedGrammar(grammar, count, output);
  // The bytes still buffered in the writer must reach result.bytes before result is returned.
  output.Flush();
  result.satz = count.satz;
  result.findings = std::move(count.findings);
  return result;
}

}  // namespace syllables
