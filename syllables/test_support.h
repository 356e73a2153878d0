// Helpers shared by the unit tests of silben: grammars from text, and the
// bounds of a graph as a short text.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/reader.h"
#include "common/writer.h"
#include "syllables/loader.h"
#include "syllables/rule_graph.h"

namespace syllables::testing {

/// Loads a compiled grammar from `text`; what the loader wrote to the
/// console goes to `*console` when given.
inline RuleGraph LoadText(std::string_view text, std::string* console = nullptr) {
  auto data = std::make_shared<const std::string>(text);
  common::Reader in = common::Reader::FromMemory(*data, data, "TEST.BAK");
  auto out = std::make_shared<std::string>();
  common::Writer w = common::Writer::ToMemory(out, "Konsole");
  RuleGraph g = ReadGrammar(in, w);
  w.Flush();
  if (console != nullptr) *console = *out;
  return g;
}

/// Every rule with the (min,max) of its alternatives: "1:(3,5) 2:(1,2)".
inline std::string BoundsText(const RuleGraph& g) {
  std::string s;
  for (int k = 1; k <= RuleCount(g); ++k) {
    if (!s.empty()) s += ' ';
    s += std::to_string(k) + ":";
    for (uint32_t a = FirstAlternative(g, k); a < EndAlternative(g, k); ++a)
      s += "(" + std::to_string(g.alternatives[a].min) + "," +
           std::to_string(g.alternatives[a].max) + ")";
  }
  return s;
}

/// One console line about a reference outside 1..1000.
inline std::string RegelLine(int rule, int reference) {
  return "regel : " + std::to_string(rule) + " nr : " + std::to_string(reference) + "\r\n";
}

}  // namespace syllables::testing
