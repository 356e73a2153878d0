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
  std::string_view token;
  uint64_t offset;
  bool data_token;
  DiagnosticSink& sink;
};

// The first variable that has `value` among its named values, or null.
const AttributeVariable* VariableOfValue(std::string_view value) {
  for (const AttributeVariable& variable : translator::kAttributeTable)
    if (translator::IsAttributeValue(variable, value)) return &variable;
  return nullptr;
}

// Reports a fault of the bytes [at, at + length) of the token; an empty
// place is shown on the character before it.
void Fault(ConditionWalk& w, size_t at, size_t length, std::string message,
           std::string suggestion = {}) {
  Diagnostic d;
  d.severity = Severity::kError;
  d.category = Category::kBedingung;
  if (length == 0) {
    if (at > 0 && at >= w.token.size()) --at;
    length = 1;
  }
  d.span = {w.offset + at, static_cast<uint32_t>(length)};
  d.message = std::move(message);
  d.suggestion = std::move(suggestion);
  if (w.data_token)
    d.notes.push_back({std::nullopt,
                       "umsetzen pr\x81" "ft jedes Wort, das mit ( beginnt, als Bedingung, "
                       "auch unter den Angaben nach einem Wort oder einem :"});
  w.sink.Report(d);
}

void UnknownVariable(ConditionWalk& w, size_t at, std::string_view name) {
  std::string message = "Variable " + std::string(name) + " gibt es nicht";
  std::string suggestion;
  if (const AttributeVariable* owner = VariableOfValue(name)) {
    suggestion = std::string(owner->name) + "-" + std::string(name);
    message += "; " + std::string(name) + " ist ein Wert von " + std::string(owner->name);
  } else {
    Nearest nearest(name);
    for (const AttributeVariable& variable : translator::kAttributeTable) nearest.Consider(variable.name);
    suggestion = nearest.best;
  }
  if (!suggestion.empty()) message += "; meinten Sie " + suggestion + "?";
  Fault(w, at, name.size(), std::move(message), std::move(suggestion));
}

void UnknownValue(ConditionWalk& w, size_t at, std::string_view value,
                  const AttributeVariable& variable) {
  const std::string variable_name(variable.name);
  if (variable.value_count == 0) {
    Fault(w, at, value.size(),
          variable_name + " hat keine benannten Werte; erlaubt ist nur " + std::string(translator::kAnyValue),
          std::string(translator::kAnyValue));
    return;
  }
  std::string message = "Wert " + std::string(value) + " gibt es nicht f\x81r " + variable_name;
  Nearest nearest(value);
  for (size_t i = 0; i < variable.value_count; ++i) nearest.Consider(variable.values[i]);
  std::string suggestion(nearest.best);
  if (suggestion.empty()) {
    if (const AttributeVariable* owner = VariableOfValue(value))
      message += "; " + std::string(value) + " ist ein Wert von " + std::string(owner->name);
  } else {
    message += "; meinten Sie " + suggestion + "?";
  }
  Fault(w, at, value.size(), std::move(message), std::move(suggestion));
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
  size_t i = 1;  // after the "("
  for (;;) {
    // A variable part: the name, then its values after "-" or "!".
    const size_t start = i;
    i = NameEnd(token, i);
    const std::string_view name = token.substr(start, i - start);
    const AttributeVariable* variable = translator::FindAttributeVariable(name);
    if (name.empty())
      Fault(w, start, 0, "hier fehlt ein Variablenname");
    else if (variable == nullptr)
      UnknownVariable(w, start, name);
    const bool has_values = i < n && (token[i] == '-' || token[i] == '!');
    if (has_values) {
      do {
        const size_t value_start = ++i;
        i = NameEnd(token, i);
        const std::string_view value = token.substr(value_start, i - value_start);
        if (value.empty())
          Fault(w, value_start, 0, "hier fehlt ein Wert");
        else if (variable != nullptr && value != translator::kAnyValue &&
                 !translator::IsAttributeValue(*variable, value))
          UnknownValue(w, value_start, value, *variable);
      } while (i < n && token[i] == '+');
    }
    if (i >= n) return;
    if (token[i] != ',') {
      Fault(w, i, n - i,
            std::string("unerwartetes ") + token[i] + " in der Bedingung: erwartet wird " +
                (has_values ? "+ oder ," : "-, ! oder ,") +
                " oder ihr Ende; umsetzen liest sie ab hier nicht mehr");
      return;
    }
    ++i;
  }
}

}  // namespace grammatik
