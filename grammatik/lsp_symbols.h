// SPDX-License-Identifier: MIT
// textDocument/documentSymbol: the rules, each with its alternatives.
#pragma once

#include "grammatik/lsp_features.h"

namespace grammatik {

Json DocumentSymbols(const FeatureContext& context, const Json& params);

/// An alternative's text for a list: its items and closing as written,
/// blanks and line ends run together, cut after 60 characters.
std::string AlternativeText(const FeatureContext& context, size_t alternative);

}  // namespace grammatik
