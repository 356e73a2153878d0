// SPDX-License-Identifier: MIT
// The first pass over the grammar source: collect the rule names, report
// overlong tokens and check the condition tokens.
#pragma once

#include <cstddef>
#include <optional>

#include "common/reader.h"
#include "common/writer.h"
#include "translator/rule_table.h"
#include "translator/token_reader.h"

namespace translator {

/// Tokens longer than this draw the overlong-token message.
inline constexpr size_t kLongestFineToken = 100;

/// Reads the source `file` (nullopt when BASE.BGR could not be opened)
/// once and stores the name of every rule in `rules`, in source order,
/// writing the pass's messages on the console: "Diskfehler" when there is
/// no source, one message per overlong token, the condition check's
/// messages, and one message when the source has more rules than the
/// table holds. Closes the file.
///
/// Of a rule's body it reads only the tokens that it checks: those longer
/// than 100 characters, those that begin with "(" and the "#" that ends the
/// rule; it passes over the others without reading them as tokens. The
/// reader takes spans of `span_size` bytes (smaller ones in tests).
void CollectRules(std::optional<common::Reader> file, common::Writer& console, RuleTable& rules,
                  size_t span_size = kTokenSpanSize);

/// Stores `name` as the next rule's in `rules`; from the first rule that
/// finds the table full on (`*table_full_reported` false until then), one
/// message on the console.
void StoreRuleName(const Token& name, RuleTable& rules, bool* table_full_reported,
                   common::Writer& console);

/// Moves `source` over tokens of a rule body that the first pass has no use
/// for, without reading them as tokens. Called after a token was read, when
/// the look-ahead holds a separator or the end of the file. The next token
/// that NextToken then reads is the next one that begins with "(" or "#" or
/// is longer than 100 characters, or one before it: no such token is passed
/// over. Comments are left to NextToken. This is the one place outside the
/// token reader with a rule of its own for where a token begins and ends,
/// and that rule must match the reader's: the differential tests read every
/// source both ways (first_pass_test.cc, and the fuzz target in small
/// spans).
void SkipUncheckedTokens(TokenReader& source);

}  // namespace translator
