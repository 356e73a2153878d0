// The fixed German vocabulary of the translator: the word classes, which a
// grammar may name like rules, and the attribute variables with their values,
// which condition tokens use; and the check of a condition token.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "common/writer.h"
#include "translator/lexer.h"

namespace translator {

/// Slots of the word class table: eight classes and one empty slot.
inline constexpr size_t kWordClassSlots = 9;
/// The word classes in their fixed order; class c (1..8) is slot c - 1.
/// The ninth slot is empty and matches no token.
extern const std::array<std::string_view, kWordClassSlots> kWordClassTable;

/// The class number c (1..8) of a word class name, 0 for any other token.
int FindWordClass(std::string_view name);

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

/// Checks one condition token (upper case, first character "(") and writes
/// a message on the console for every unknown variable or value name.
void CheckCondition(std::string_view token, common::Writer& console);

/// Condition tokens that were checked and drew no message. The check
/// depends on the token alone, and a grammar uses the same conditions over
/// and over, so a token met again costs a comparison. A fixed number of
/// them: a token may stand in one of two entries chosen by a hash of its
/// text, and when both are taken, a newer token takes the place of the
/// older one there.
struct CheckedConditions {
  static constexpr size_t kEntries = 128;
  struct Entry {
    /// 0 for an empty entry (a condition token is never empty).
    size_t length = 0;
    char text[kMaxTokenLength];
  };
  std::array<Entry, kEntries> entries{};
};

/// CheckCondition for a token as the reader delivers it: a token that
/// `checked` holds draws no message and is not checked again; one that
/// draws none is put in `checked`.
void CheckCondition(CheckedConditions& checked, const Token& token, common::Writer& console);

}  // namespace translator
