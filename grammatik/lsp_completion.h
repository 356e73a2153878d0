// SPDX-License-Identifier: MIT
// textDocument/completion: in item position the rule names and the word
// classes, after "(" and inside a condition the attribute variables and,
// after a variable's "-", its values; ranked by the edit distance of what
// is typed to each.
#pragma once

#include "grammatik/lsp_features.h"

namespace grammatik {

Json Completion(const FeatureContext& context, const Json& params);

}  // namespace grammatik
