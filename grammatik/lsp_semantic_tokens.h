// SPDX-License-Identifier: MIT
// textDocument/semanticTokens/full: every token of the grammar by what it
// is, in a legend of the standard types, so that any theme colours them.
#pragma once

#include "grammatik/lsp_features.h"

namespace grammatik {

/// The legend the server announces.
Json SemanticTokensLegend();

Json SemanticTokens(const FeatureContext& context, const Json& params);

}  // namespace grammatik
