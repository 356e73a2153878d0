// SPDX-License-Identifier: MIT
// The check of a condition token against the attribute vocabulary.
#pragma once

#include <string_view>

#include "common/writer.h"

namespace translator {

/// Checks one condition token (upper case, first character "(") and writes
/// a message on the console for every unknown variable or value name.
void CheckCondition(std::string_view token, common::Writer& console);

}  // namespace translator
