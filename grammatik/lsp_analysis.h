// SPDX-License-Identifier: MIT
// What the language server knows of one version of a grammar document: its
// text in code page 437, as the tools would read the file, and the check's
// findings on those bytes. Every feature answers from it.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/filesystem.h"

#include "grammatik/cp437_text.h"
#include "grammatik/diagnostic.h"
#include "grammatik/lsp_document.h"
#include "grammatik/rule_picture.h"
#include "translator/rule_table.h"
#include "translator/source_grammar.h"

namespace grammatik {

/// The settings of the check that the client chose (initializationOptions
/// and workspace/didChangeConfiguration).
struct LspSettings {
  /// The word-class file; empty for the installed one.
  std::string word_classes;
  /// -Werror: warnings count as errors.
  bool warnings_are_errors = false;
  /// -Wno-CATEGORY, by the category's position in kCategories.
  std::bitset<kCategories.size()> silenced;
};

/// One version of a document, analysed.
struct Analysis {
  /// The document's version it was made from.
  int64_t version = 0;
  /// The text as code page 437 bytes.
  Cp437Text text;
  /// The check's findings, in the order it reported them, before the
  /// settings filter them.
  std::vector<Diagnostic> diagnostics;
  /// The grammar's structure as the second pass reads those bytes.
  translator::SourceGrammar grammar;
  /// True when the check found an error (as the tools count, before the
  /// settings) or a character had no code page 437 byte.
  bool has_errors = false;
  /// The rule names as the check's first pass collected them, for the
  /// syllable count, which then need not collect them again.
  std::shared_ptr<const translator::RuleTable> rule_table;
};

/// The syllable counts of one version, as silben gives them once umsetzen
/// has compiled it and the word classes are in.
struct SyllableCounts {
  /// Entry k - 1 for rule k of the source.
  std::vector<SyllableRange> rules;
  /// Entry a for SourceGrammar::alternatives[a]: what silben writes into
  /// its colon closing.
  std::vector<SyllableRange> alternatives;
};

/// Analyses the document's text as it is now.
Analysis Analyse(const TextDocument& document);

/// Counts the syllables of the analysed version with the word-class file
/// `classes`, read through `fs`; nothing is written. Nullopt when the
/// version has an error, or the word classes cannot be read or put in.
std::optional<SyllableCounts> CountSyllables(const Analysis& analysis, common::FileSystem& fs,
                                             const std::string& classes);

}  // namespace grammatik
