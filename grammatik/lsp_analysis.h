// SPDX-License-Identifier: MIT
// What the language server knows of one version of a grammar document: its
// text in code page 437, as the tools would read the file, and the check's
// findings on those bytes. Every feature answers from it.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "grammatik/cp437_text.h"
#include "grammatik/diagnostic.h"
#include "grammatik/lsp_document.h"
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
};

/// Analyses the document's text as it is now.
Analysis Analyse(const TextDocument& document);

}  // namespace grammatik
