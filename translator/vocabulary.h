// SPDX-License-Identifier: MIT
// The fixed German vocabulary of the translator: the word classes, which a
// grammar may name like rules, and the attribute variables with their
// values, which condition tokens use.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace translator {

/// Slots of the word class table: eight classes and one empty slot.
inline constexpr size_t kWordClassSlots = 9;
/// The word classes in their fixed order; class c (1..8) is slot c - 1.
/// The ninth slot is empty and matches no token.
extern const std::array<std::string_view, kWordClassSlots> kWordClassTable;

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
