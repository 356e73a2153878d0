// SPDX-License-Identifier: MIT
// The check of a condition token against the attribute vocabulary.
#pragma once

#include <string_view>

#include "common/diagnostics.h"
#include "translator/vocabulary.h"

namespace translator {

/// Stands for any value of a variable.
inline constexpr std::string_view kAnyValue = "EGAL";

/// True for the characters that end a name in a condition: "!", "+", ","
/// and "-".
inline bool IsConditionStopChar(char c) { return c == '!' || c == '+' || c == ',' || c == '-'; }

/// The first variable of the vocabulary named `name`, or null.
const AttributeVariable* FindAttributeVariable(std::string_view name);

/// True when `name` is one of the named values of `variable`.
bool IsAttributeValue(const AttributeVariable& variable, std::string_view name);

/// Checks one condition token (upper case, first character "(") and writes
/// a message on the console for every unknown variable or value name.
/// True when it wrote none.
bool CheckCondition(std::string_view token, common::DiagnosticSink& report);

}  // namespace translator
