// SPDX-License-Identifier: MIT
// textDocument/codeAction: a quick fix for each diagnostic in the range
// whose kind offers a fix, with the diagnostic linked.
#pragma once

#include "grammatik/lsp_features.h"

namespace grammatik {

Json CodeActions(const FeatureContext& context, const Json& params);

}  // namespace grammatik
