// SPDX-License-Identifier: MIT
// The table of the language server's features: each request on a grammar
// document that a feature answers, and the capability it announces.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/filesystem.h"

#include "grammatik/lsp_analysis.h"
#include "grammatik/lsp_document.h"
#include "grammatik/lsp_protocol.h"

namespace grammatik {

/// What a feature answers from.
struct FeatureContext {
  /// The document as the client has it now.
  const TextDocument& document;
  /// Its analysis, of the same version.
  const Analysis& analysis;
  const LspSettings& settings;
  const ClientFacts& client;
  /// The file system the word-class file is read from; nullptr when the
  /// server reads none.
  common::FileSystem* fs = nullptr;
  /// The word-class file: the one the settings name, else the installed
  /// one.
  std::string word_classes;
  /// The syllable counts of the analysed version, made on the first call;
  /// nullptr when there are none (the version has an error, or the word
  /// classes cannot be read).
  std::function<const SyllableCounts*()> counts;
};

/// Answers one request: its result, or LspError.
using Feature = Json (*)(const FeatureContext& context, const Json& params);

/// The feature that answers `method`, or nullptr.
Feature FeatureHandler(std::string_view method);

/// Adds the capabilities of every feature to the server's.
void AddFeatureCapabilities(Json& capabilities);

}  // namespace grammatik
