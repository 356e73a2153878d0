// SPDX-License-Identifier: MIT
// The check of a grammar source: it reads the source as umsetzen does,
// once for the rule names and once the way the second pass walks it, and
// reports every fault with its place, in source order; the warnings about
// the grammar as a graph of rules come after them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/reader.h"
#include "grammatik/diagnostic.h"
#include "translator/rule_table.h"
#include "translator/source_grammar.h"
#include "translator/translation.h"

namespace grammatik {

/// Checks the grammar source that `file` reads, which must have a fixed
/// size (a regular file or memory): the file is read through readers of its
/// own (Reader::PartFrom), `file` is left as it is. `file_name` is the name
/// that advice about the file (such as a conversion command) shows. Fills
/// `rules` as umsetzen's first pass fills its rule table. A failing read
/// throws common::RunError. With `translation`, umsetzen's second pass
/// writes in the check's own walk of the second pass's reading, its rules
/// resolved through `rules`, so that the source is read once for both.
/// With `sizes`, how many rules, alternatives, items and data tokens that
/// reading holds: what translator::ReadSourceGrammar reads of the same
/// bytes, whose arrays then take their room at once.
void CheckGrammar(const common::Reader& file, const std::string& file_name,
                  translator::RuleTable& rules, DiagnosticSink& sink,
                  translator::Translation* translation = nullptr,
                  translator::SourceGrammarSizes* sizes = nullptr);

/// Checks the condition `token` (upper case, first character "("), which
/// begins at `offset` in the source, against the translator's vocabulary
/// and reports every fault: unknown and missing variable and value names,
/// and text after which umsetzen stops reading the condition, each with
/// the nearest name of the vocabulary. A clean token draws no message from
/// umsetzen either. `data_token` tells that the token stands among the
/// data after a word or a colon, where umsetzen checks it all the same.
void CheckConditionToken(std::string_view token, uint64_t offset, bool data_token, DiagnosticSink& sink);

}  // namespace grammatik
