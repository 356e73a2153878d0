// SPDX-License-Identifier: MIT
// textDocument/definition, references and documentHighlight: from a
// reference to the rule it resolves to as the second pass resolves it, and
// from a rule to every reference that resolves to it.
#pragma once

#include "grammatik/lsp_features.h"

namespace grammatik {

Json Definition(const FeatureContext& context, const Json& params);
Json References(const FeatureContext& context, const Json& params);
Json DocumentHighlight(const FeatureContext& context, const Json& params);

}  // namespace grammatik
