// SPDX-License-Identifier: MIT
// textDocument/hover: what a token of the grammar is: a rule with its
// number in the compiled grammar and its alternatives, a word class, a name
// that is neither, a condition with its variables and values, a word.
#pragma once

#include "grammatik/lsp_features.h"

namespace grammatik {

Json Hover(const FeatureContext& context, const Json& params);

}  // namespace grammatik
