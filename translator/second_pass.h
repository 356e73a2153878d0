// SPDX-License-Identifier: MIT
// The second pass over the grammar source: write the compiled grammar.
#pragma once

#include <string>

#include "common/filesystem.h"
#include "common/writer.h"
#include "translator/rule_table.h"

namespace translator {

/// Reads BASE.BGR again from its start and writes BASE.GRA: the start rule,
/// then every source rule under its number with references resolved through
/// `rules` and the word classes, conditions, words and data tokens copied,
/// and the marked words labelled from "%%0001" on. Messages on the console:
/// "Diskettenfehler" when a file cannot be opened or created, one line per
/// undefined reference, and one line when the end of the file cuts off a
/// rule.
void TranslateGrammar(const std::string& base_name, common::FileSystem& fs,
                      common::Writer& console, const RuleTable& rules);

}  // namespace translator
