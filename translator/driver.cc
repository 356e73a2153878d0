// SPDX-License-Identifier: MIT
#include "translator/driver.h"

#include <memory>

#include "common/charset.h"
#include "translator/first_pass.h"
#include "translator/rule_table.h"
#include "translator/second_pass.h"

namespace translator {

int RunUmsetzen(const std::vector<std::string>& words, common::FileSystem& fs,
                common::Writer& console) {
  console.Write("Umsetzen         : ");
  if (words.size() != 1) {
    console.Write("Parameter: Name der Datei (ohne Extension)");
    console.EndLine();
    console.Flush();
    return 0;
  }
  // Only a-z are raised; umlauts and a drive or folder in front stay.
  std::string base_name = common::UpcaseAscii(words[0].substr(0, kMaxBaseNameLength));
  // The name came in the terminal's own encoding and is shown as it came.
  console.WriteVerbatim(base_name);
  console.Write(".BGR  -->  ");
  console.WriteVerbatim(base_name);
  console.Write(".GRA");

  // The state of the run, shared by the two passes.
  auto rules = std::make_unique<RuleTable>();

  // A console that fails stops the run before each pass touches a file.
  console.Flush();
  CollectRules(base_name, fs, console, *rules);
  console.Write("  (");
  console.WriteNumber(rules->count);
  console.Write(") Regeln");
  console.EndLine();
  console.Flush();
  TranslateGrammar(base_name, fs, console, *rules);
  console.Flush();
  return 0;
}

}  // namespace translator
