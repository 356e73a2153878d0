// SPDX-License-Identifier: MIT
// The three steps of a build, in memory, on the programs' own code:
// umsetzen's run into a string, the word classes put in as the word-class
// step puts them in, and silben's count of the grammar in memory. No file
// is written. grammatik bauen shows and judges what each step says between
// the steps; the syllable counts of graph and beispiel take them quietly.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/diagnostics.h"
#include "common/reader.h"
#include "common/writer.h"
#include "syllables/in_memory.h"
#include "translator/driver.h"
#include "translator/rule_table.h"

namespace grammatik {

/// What the steps made, as far as they went.
struct InMemoryBuild {
  /// The compiled grammar, with the word classes once they are in; it
  /// stays as it is once counted (the count looks into it).
  std::string grammar;
  /// What umsetzen wrote on its console (code page 437, CR LF), and its
  /// diagnostics as data.
  std::string translation_console;
  common::DiagnosticList translation_findings;
  /// silben's count; none when a step before stopped the build.
  std::optional<syllables::GrammarCount> count;
};

/// What the steps are given.
struct BuildInput {
  /// The command-line word of umsetzen and silben (NAME).
  std::string word;
  /// The source (NAME.BGR, of fixed size), read through readers of its own.
  const common::Reader* source = nullptr;
  /// The rules of the word-class file, read and checked.
  std::string_view class_rules;
  /// The compiled grammar's name, as the word-class step's message names it.
  std::string grammar_name;
  /// Who the word-class step's message is from.
  std::string_view who;
  /// The rule table that another reading of the source filled as the first
  /// pass fills it; the first pass is not run again then (see
  /// translator::TranslateInMemory).
  const translator::RuleTable* collected = nullptr;
  /// The translation that the caller's own walk of the source carried
  /// into the build's grammar (its rules read as the first pass reads them,
  /// with nothing to say); it is only finished then, and `collected` is not
  /// looked at.
  translator::JoinedTranslation* joined = nullptr;
};

/// What happens between the steps.
struct BuildStops {
  /// Called after the translation, which the build then holds: false stops
  /// the build. None goes on.
  std::function<bool(const InMemoryBuild& build)> after_translation;
  /// Runs its argument, which judges where the word classes go and writes
  /// its message, if any, on the writer it is given, and gives what that
  /// gives (false stops the build). None drops the message.
  std::function<bool(const std::function<bool(common::Writer& err)>& judge)> judge_classes;
};

/// Makes room in `build` for the grammar of `source` with `class_rules`,
/// so that it grows without a copy: pages that are not written to take no
/// memory.
void ReserveGrammar(InMemoryBuild& build, const common::Reader& source, std::string_view class_rules);

/// Runs the three steps on `in` into `build`, stopping where `stops` says.
/// True when the grammar was counted. A failing read throws
/// common::RunError.
bool BuildInMemory(const BuildInput& in, const BuildStops& stops, InMemoryBuild& build);

}  // namespace grammatik
