// SPDX-License-Identifier: MIT
// What the commands over the source's structure share: the source read
// whole, and a rule named on the command line found as the second pass
// would resolve a reference of that name.
#pragma once

#include <string>
#include <string_view>

#include "common/reader.h"
#include "grammatik/commands.h"
#include "translator/source_grammar.h"

namespace grammatik {

/// Every byte of the file that `file` reads (of fixed size), through a
/// reader of its own; `file` is left as it is. A failing read throws
/// common::RunError.
std::string ReadWhole(const common::Reader& file);

/// `text` from the command line in code page 437: as it is, unless it is
/// UTF-8 whose characters code page 437 holds.
std::string Cp437OfArgument(const std::string& text);

/// The rule (from 1) that a reference `name` (code page 437) names, as
/// the second pass resolves it among the source rules; 0 for none.
int FindRule(std::string_view source, const translator::SourceGrammar& grammar, const std::string& name);

/// The usage error of `command` for a rule `name` (as given) that the
/// grammar in `file` does not have, with the nearest name.
int NoSuchRule(Context& c, std::string_view command, std::string_view source,
               const translator::SourceGrammar& grammar, const std::string& name, const std::string& file);

}  // namespace grammatik
