// SPDX-License-Identifier: MIT
// The first pass over the grammar source: collect the rule names, report
// overlong tokens and check the condition tokens.
#pragma once

#include <cstddef>
#include <optional>

#include "common/reader.h"
#include "common/writer.h"
#include "translator/rule_table.h"

namespace translator {

/// Tokens longer than this draw the overlong-token message.
inline constexpr size_t kLongestFineToken = 100;

/// Reads the source `file` (nullopt when BASE.BGR could not be opened)
/// once and stores the name of every rule in `rules`, in source order,
/// writing the pass's messages on the console: "Diskfehler" when there is
/// no source, one message per overlong token, the condition check's
/// messages, and one message when the source has more rules than the
/// table holds. Closes the file.
void CollectRules(std::optional<common::Reader> file, common::Writer& console, RuleTable& rules);

}  // namespace translator
