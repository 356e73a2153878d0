// SPDX-License-Identifier: MIT
#include "translator/condition_check.h"

#include <string>

#include "translator/kinds.h"
#include "translator/vocabulary.h"

namespace translator {
namespace {

// Whether a name of the vocabulary (never empty) is `name`: the length and
// the first character, which tell most names apart, are compared first.
bool IsName(std::string_view vocabulary_name, std::string_view name) {
  return vocabulary_name.size() == name.size() && vocabulary_name[0] == name[0] &&
         vocabulary_name == name;
}

// The end of the name that begins at `at`: the next stop character or the
// end of the token.
size_t NameEnd(std::string_view token, size_t at) {
  while (at < token.size() && !IsConditionStopChar(token[at])) ++at;
  return at;
}

// One reading of a token: the reader, and whether umsetzen still reads.
struct Reading {
  ConditionReader& reader;
  bool umsetzen_reads = true;

  void Fault(ConditionFault fault, size_t at, size_t length, const AttributeVariable* variable) {
    reader.Fault({fault, at, length, variable, umsetzen_reads});
  }
};

// Reads the values of a part from `i`, the "-" or "!" before the first,
// and gives the end of the last.
size_t ReadValues(std::string_view token, size_t i, const AttributeVariable* variable, Reading& r) {
  do {
    const size_t at = ++i;
    i = NameEnd(token, i);
    const std::string_view value = token.substr(at, i - at);
    if (value.empty()) {
      // umsetzen reports the empty name and reads on after the separator.
      r.Fault(ConditionFault::kMissingValue, at, 0, variable);
    } else if (value == kAnyValue) {
      if (variable != nullptr) r.reader.Name({at, value.size(), *variable, true});
    } else if (value.starts_with(kAnyValue)) {
      // umsetzen takes the EGAL at its front and stops after it.
      r.umsetzen_reads = false;
      if (variable != nullptr && IsAttributeValue(*variable, value))
        r.reader.Name({at, value.size(), *variable, true});
      else if (variable != nullptr)
        r.Fault(ConditionFault::kUnknownValue, at, value.size(), variable);
    } else if (variable == nullptr) {
      // Unknown names have stopped umsetzen already; after a missing one it
      // reports the value too.
      if (r.umsetzen_reads) r.Fault(ConditionFault::kValueWithoutVariable, at, value.size(), nullptr);
      r.umsetzen_reads = false;
    } else if (IsAttributeValue(*variable, value)) {
      r.reader.Name({at, value.size(), *variable, true});
    } else {
      r.Fault(ConditionFault::kUnknownValue, at, value.size(), variable);
      r.umsetzen_reads = false;
    }
  } while (i < token.size() && token[i] == '+');
  return i;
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

void ReadCondition(std::string_view token, ConditionReader& reader) {
  Reading r{reader};
  const size_t n = token.size();
  size_t i = 1;  // after the "("
  for (;;) {
    const size_t at = i;
    i = NameEnd(token, i);
    const std::string_view name = token.substr(at, i - at);
    const AttributeVariable* variable = name.empty() ? nullptr : FindAttributeVariable(name);
    if (name.empty()) {
      // umsetzen reports the empty name and reads on after the separator.
      r.Fault(ConditionFault::kMissingVariable, at, 0, nullptr);
    } else if (variable == nullptr) {
      r.Fault(ConditionFault::kUnknownVariable, at, name.size(), nullptr);
      r.umsetzen_reads = false;
    } else {
      reader.Name({at, name.size(), *variable, false});
    }
    const bool has_values = i < n && (token[i] == '-' || token[i] == '!');
    if (has_values) i = ReadValues(token, i, variable, r);
    if (i >= n) return;
    if (token[i] != ',') {
      r.umsetzen_reads = false;
      r.Fault(has_values ? ConditionFault::kTextAfterValue : ConditionFault::kTextAfterVariable, i, n - i,
              variable);
      return;
    }
    ++i;
  }
}

bool CheckCondition(std::string_view token, common::DiagnosticSink& report) {
  // umsetzen's message about a name: the kind, and the rest of the token
  // from the name on.
  struct Messages final : ConditionReader {
    Messages(std::string_view token, common::DiagnosticSink& report) : token(token), report(report) {}
    void Fault(const ConditionFinding& f) override {
      if (!f.umsetzen_reports) return;
      const bool of_variable =
          f.fault == ConditionFault::kMissingVariable || f.fault == ConditionFault::kUnknownVariable;
      Report(report, of_variable ? Kind::kUnknownVariable : Kind::kUnknownValue, {},
             {std::string(token.substr(f.at))});
      known = false;
    }
    std::string_view token;
    common::DiagnosticSink& report;
    bool known = true;
  } messages(token, report);
  ReadCondition(token, messages);
  return messages.known;
}

}  // namespace translator
