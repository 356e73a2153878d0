// SPDX-License-Identifier: MIT
// The reading of a condition token against the attribute vocabulary: every
// name it parses and every fault it finds, each with its place in the
// token, and umsetzen's check of a condition as one reader of it.
#pragma once

#include <cstddef>
#include <cstdint>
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

/// What is wrong at one place of a condition.
enum class ConditionFault : uint8_t {
  /// No variable name where one belongs (after "(" or ",").
  kMissingVariable,
  /// A variable name the vocabulary does not have.
  kUnknownVariable,
  /// No value name after "-", "!" or "+".
  kMissingValue,
  /// A value name that the part's variable does not have.
  kUnknownValue,
  /// A value name in a part whose variable name is missing: umsetzen
  /// reports it too, the missing name is its cause.
  kValueWithoutVariable,
  /// Text after a variable name that is neither "-", "!" nor ",".
  kTextAfterVariable,
  /// Text after a value name that is neither "+" nor ",".
  kTextAfterValue,
};

/// One fault of a condition token.
struct ConditionFinding {
  ConditionFault fault;
  /// Where it stands in the token and how long it is; a missing name has
  /// length 0 and stands where the name belongs.
  size_t at;
  size_t length;
  /// The variable of the part, null when its name is unknown or missing.
  const AttributeVariable* variable;
  /// True when umsetzen reads the token up to here and writes a message
  /// about it; umsetzen stops at the first unknown name and at any text
  /// it cannot read, and reads a value that begins with EGAL as EGAL.
  bool umsetzen_reports;
};

/// A name of the vocabulary that a condition token holds.
struct ConditionName {
  /// Where it stands in the token and how long it is.
  size_t at;
  size_t length;
  /// The variable it names, or whose value (or EGAL) it is.
  const AttributeVariable& variable;
  /// True for a value, false for the variable itself.
  bool value;
};

/// What the reading of a condition token hands to its caller.
class ConditionReader {
 public:
  virtual ~ConditionReader() = default;
  /// A name of the vocabulary, in the order of the token.
  virtual void Name(const ConditionName& name) { (void)name; }
  /// A fault, in the order of the token.
  virtual void Fault(const ConditionFinding& finding) = 0;
};

/// Reads the condition `token` (upper case, first character "("): its
/// parts, separated by ",", each a variable name with, after "-" or "!",
/// value names separated by "+". Reports every name and every fault to
/// `reader`. The reading goes on past an unknown or missing name; text
/// after a name that is none of the separators ends it.
void ReadCondition(std::string_view token, ConditionReader& reader);

/// Checks one condition token (upper case, first character "(") and writes
/// a message on the console for every unknown variable or value name that
/// umsetzen reports, with the rest of the token from the name on. True
/// when it wrote none.
bool CheckCondition(std::string_view token, common::DiagnosticSink& report);

}  // namespace translator
