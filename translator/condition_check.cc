// SPDX-License-Identifier: MIT
#include "translator/condition_check.h"

#include <string>

#include "translator/kinds.h"
#include "translator/vocabulary.h"

namespace translator {
namespace {

// The name at the front of `rest`: its first character, whatever it is, and
// every following character up to the next stop character or the end.
std::string_view NameAtFront(std::string_view rest) {
  size_t n = rest.empty() ? 0 : 1;
  while (n < rest.size() && !IsConditionStopChar(rest[n])) ++n;
  return rest.substr(0, n);
}

// Whether a name of the vocabulary (never empty) is `name`: the length and
// the first character, which tell most names apart, are compared first.
bool IsName(std::string_view vocabulary_name, std::string_view name) {
  return vocabulary_name.size() == name.size() && vocabulary_name[0] == name[0] &&
         vocabulary_name == name;
}


}  // namespace

const AttributeVariable* FindAttributeVariable(std::string_view name) {
  for (const AttributeVariable& variable : kAttributeTable)
    if (IsName(variable.name, name)) return &variable;
  return nullptr;
}

bool IsAttributeValue(const AttributeVariable& variable, std::string_view name) {
  for (size_t i = 0; i < variable.value_count; ++i)
    if (IsName(variable.values[i], name)) return true;
  return false;
}

bool CheckCondition(std::string_view token, common::DiagnosticSink& report) {
  // What is left to read, after the "(".
  std::string_view rest = token.substr(1);
  bool known = true;
  for (;;) {
    const std::string_view name = NameAtFront(rest);
    const AttributeVariable* variable = FindAttributeVariable(name);
    if (variable != nullptr) {
      rest.remove_prefix(name.size());
    } else {
      // The rest keeps the unknown name, and the variable has no values.
      Report(report, Kind::kUnknownVariable, {}, {std::string(rest)});
      known = false;
    }
    if (!rest.empty() && (rest[0] == '-' || rest[0] == '!')) {
      do {
        rest.remove_prefix(1);
        const std::string_view value = NameAtFront(rest);
        if (rest.starts_with(kAnyValue)) {
          rest.remove_prefix(kAnyValue.size());
        } else if (variable != nullptr && IsAttributeValue(*variable, value)) {
          rest.remove_prefix(value.size());
        } else {
          Report(report, Kind::kUnknownValue, {}, {std::string(rest)});
          known = false;
        }
      } while (!rest.empty() && rest[0] == '+');
    }
    if (rest.empty() || rest[0] != ',') return known;
    rest.remove_prefix(1);
  }
}

}  // namespace translator
