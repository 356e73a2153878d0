// SPDX-License-Identifier: MIT
// textDocument/inlayHint: after each colon closing, the least and greatest
// syllables that silben writes into it, while the document has no error.
#pragma once

#include "grammatik/lsp_features.h"

namespace grammatik {

Json InlayHints(const FeatureContext& context, const Json& params);

}  // namespace grammatik
