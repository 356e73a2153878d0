// SPDX-License-Identifier: MIT
#include "translator/compiled_grammar.h"

namespace translator {

void WriteStartRule(common::Writer& out) {
  out.Write(StartRuleHead());
  // The first source rule's number, without leading blanks.
  out.WriteNumber(SourceRuleNumber(1));
  out.Write(" : 0 0 0 |");
  out.EndLine();
  WriteRuleEnd(out);
  out.EndLine();
}

}  // namespace translator
