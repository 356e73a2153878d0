// SPDX-License-Identifier: MIT
// The table of the language server's features: each request on a grammar
// document that a feature answers, and the capability it announces.
#pragma once

#include <string_view>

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
};

/// Answers one request: its result, or LspError.
using Feature = Json (*)(const FeatureContext& context, const Json& params);

/// The feature that answers `method`, or nullptr.
Feature FeatureHandler(std::string_view method);

/// Adds the capabilities of every feature to the server's.
void AddFeatureCapabilities(Json& capabilities);

}  // namespace grammatik
