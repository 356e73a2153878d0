// SPDX-License-Identifier: MIT
// The check of a condition token as a grammar author needs it: every part
// of the condition, each unknown or missing name located in the token,
// with the nearest name of the vocabulary.
#pragma once

#include <cstdint>
#include <string_view>

#include "grammatik/diagnostic.h"

namespace grammatik {

/// Checks the condition `token` (upper case, first character "("), which
/// begins at `offset` in the source, against the translator's vocabulary
/// and reports every fault: unknown and missing variable and value names,
/// and text after which umsetzen stops reading the condition. A clean
/// token draws no message from umsetzen either. `data_token` tells that the
/// token stands among the data after a word or a colon, where umsetzen
/// checks it all the same.
void CheckConditionToken(std::string_view token, uint64_t offset, bool data_token,
                         DiagnosticSink& sink);

}  // namespace grammatik
