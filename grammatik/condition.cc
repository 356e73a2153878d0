// SPDX-License-Identifier: MIT
#include "grammatik/condition.h"

#include <string>

#include "grammatik/suggest.h"
#include "translator/condition_check.h"
#include "translator/vocabulary.h"

namespace grammatik {
namespace {

using translator::AttributeVariable;

// Everything the check of one token works with.
struct ConditionWalk {
  // Includes the leading "(", so positions in the token count from that character.
  std::string_view token;
  // Where the token begins in the source; Fault adds it to turn a position in the token into one
  // in the source.
  uint64_t offset;
  bool data_token;
  DiagnosticSink& sink;
};

// The first variable that has `value` among its named values, or null.
const AttributeVariable* VariableOfValue(std::string_view value) {
  // The order of the table decides when several variables share a value name.
  for (const AttributeVariable& variable : translator::kAttributeTable)
    if (translator::IsAttributeValue(variable, value)) return &variable;
  return nullptr;
}

// Reports a fault of the bytes [at, at + length) of the token; an empty
// place is shown on the character before it.
void Fault(ConditionWalk& w, size_t at, size_t length, Kind kind, std::vector<std::string> arguments = {},
           std::string suggestion = {}) {
  // A span needs at least one character. In "(GENUS-MASKULINUM," the missing variable is at 18,
  // the token's end, and moves back to 17, the comma. In "(-MASKULINUM" the place 1 lies inside
  // the token and stays, marking the "-".
  if (length == 0) {
    if (at > 0 && at >= w.token.size()) --at;
    length = 1;
  }
  Diagnostic d = Make(kind, {w.offset + at, static_cast<uint32_t>(length)}, std::move(arguments));
  // The fix replaces the whole span, so a suggestion must stand for everything the fault marks.
  if (!suggestion.empty()) d.fixes.push_back({d.span, std::move(suggestion)});
  if (w.data_token) AddNote(d, Kind::kNoteConditionInData, std::nullopt);
  w.sink.Report(d);
}

void UnknownVariable(ConditionWalk& w, size_t at, std::string_view name) {
  std::string suggestion;
  std::string owner_name;
  // A value written where a variable belongs is tried before similar names: "(MASKULINUM" suggests
  // GENUS-MASKULINUM, while "(GENUSX" is no value and gets the nearest variable, GENUS.
  if (const AttributeVariable* owner = VariableOfValue(name)) {
    owner_name = owner->name;
    suggestion = owner_name + "-" + std::string(name);
  } else {
    Nearest nearest(name);
    for (const AttributeVariable& variable : translator::kAttributeTable) nearest.Consider(variable.name);
    suggestion = nearest.best;
  }
  Fault(w, at, name.size(), Kind::kUnknownVariable, {std::string(name), owner_name, suggestion}, suggestion);
}

void UnknownValue(ConditionWalk& w, size_t at, std::string_view value,
                  const AttributeVariable& variable) {
  const std::string variable_name(variable.name);
  // Such a variable takes nothing but kAnyValue, so that is the suggestion whatever was written.
  if (variable.value_count == 0) {
    Fault(w, at, value.size(), Kind::kNoNamedValues, {variable_name}, std::string(translator::kAnyValue));
    return;
  }
  Nearest nearest(value);
  for (size_t i = 0; i < variable.value_count; ++i) nearest.Consider(variable.values[i]);
  std::string suggestion(nearest.best);
  std::string owner_name;
  // Another variable is named only if none of this one's values is near. "(GENUS-DATIV" then can
  // name the owner of DATIV but offers no fix.
  if (suggestion.empty())
    if (const AttributeVariable* owner = VariableOfValue(value)) owner_name = owner->name;
  Fault(w, at, value.size(), Kind::kUnknownValue, {std::string(value), variable_name, owner_name, suggestion},
        suggestion);
}

// The end of the name that begins at `at`: the next stop character or the
// end of the token.
size_t NameEnd(std::string_view token, size_t at) {
  while (at < token.size() && !translator::IsConditionStopChar(token[at])) ++at;
  return at;
}

}  // namespace

void CheckConditionToken(std::string_view token, uint64_t offset, bool data_token,
                         DiagnosticSink& sink) {
  ConditionWalk w{token, offset, data_token, sink};
  const size_t n = token.size();
  // i never passes n, because it is only raised after a check that a character stands there. This
  // keeps each substr below in range, even with nothing left.
  size_t i = 1;  // after the "("
  for (;;) {
    // A variable part: the name, then its values after "-" or "!".
    const size_t start = i;
    i = NameEnd(token, i);
    const std::string_view name = token.substr(start, i - start);
    const AttributeVariable* variable = translator::FindAttributeVariable(name);
    if (name.empty())
      Fault(w, start, 0, Kind::kMissingVariable);
    else if (variable == nullptr)
      UnknownVariable(w, start, name);
    const bool has_values = i < n && (token[i] == '-' || token[i] == '!');
    if (has_values) {
      do {
        // Steps over the "-", "!" or "+" before the value. In "(GENUS-+MASKULINUM" the first value
        // is empty at 7, and the "+" there leads on to MASKULINUM.
        const size_t value_start = ++i;
        i = NameEnd(token, i);
        const std::string_view value = token.substr(value_start, i - value_start);
        // An empty value is a fault even after an unknown variable; whether a name fits can be
        // judged only when the variable is known.
        if (value.empty())
          Fault(w, value_start, 0, Kind::kMissingValue);
        else if (variable != nullptr && value != translator::kAnyValue &&
                 !translator::IsAttributeValue(*variable, value))
          UnknownValue(w, value_start, value, *variable);
      } while (i < n && token[i] == '+');
    }
    if (i >= n) return;
    // Only a comma opens another part. Anything else marks the rest of the token as one fault and
    // ends the check: in "(GENUS+MASKULINUM" that is from 6 on, as "+" joins values only after "-"
    // or "!".
    if (token[i] != ',') {
      Fault(w, i, n - i, has_values ? Kind::kUnexpectedAfterValue : Kind::kUnexpectedAfterVariable,
            {std::string(1, token[i])});
      return;
    }
    // A comma at the very end still starts a new round, which reports the missing variable.
    ++i;
  }
}

}  // namespace grammatik
