// SPDX-License-Identifier: MIT
// The fixed German vocabulary of the translator: the word classes, which a
// grammar may name like rules, and the attribute variables with their
// values, which condition tokens use.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace translator {

/// The word classes in their fixed order; class c (1..8) is entry c - 1.
/// The rule numbers of the compiled grammar follow from this table: the
/// classes take the numbers after the start rule's, and the source rules
/// those after the classes' (compiled_grammar.h). Ä is byte 142 in code
/// page 437, split from the next letter so that it is not read as part of
/// the escape.
inline constexpr auto kWordClasses = std::to_array<std::string_view>({
    "SUBSTANTIV_SACHE",
    "SUBSTANTIV_PERSON",
    "SUBSTANTIV_T\x8E" "TIGKEIT",
    "SUBSTANTIV_ORT",
    "SUBSTANTIV_EIGENNAME",
    "VERB",
    "ADJEKTIV",
    "ADVERB",
});

/// The number of attribute variables.
inline constexpr size_t kAttributeVariableCount = 39;
/// Value slots per variable.
inline constexpr size_t kAttributeValueSlots = 15;

/// One attribute variable of the condition vocabulary.
struct AttributeVariable {
  /// The variable name, at most 15 characters.
  std::string_view name;
  /// How many named values it has, 0..15.
  unsigned char value_count;
  /// Slots 0 to value_count - 1 hold the values in order; the rest are empty.
  std::array<std::string_view, kAttributeValueSlots> values;
};

/// The attribute variables in their fixed order; variable v (1..39) is
/// entry v - 1.
extern const std::array<AttributeVariable, kAttributeVariableCount> kAttributeTable;

}  // namespace translator
