// SPDX-License-Identifier: MIT
#include "translator/compiled_grammar.h"

namespace translator {

void WriteStartRule(common::Writer& out) {
  out.Write("   1 SATZ ");
  // The first source rule's number, without leading blanks.
  out.WriteNumber(SourceRuleNumber(1));
  out.Write(" : 0 0 0 |");
  out.EndLine();
  out.Write("#");
  out.EndLine();
  out.EndLine();
}

}  // namespace translator
