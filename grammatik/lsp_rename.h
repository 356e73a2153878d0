// SPDX-License-Identifier: MIT
// textDocument/prepareRename and rename: a rule is renamed with exactly
// the references that the second pass resolves to it. A rename that would
// change what the grammar means is refused with the reason.
#pragma once

#include <optional>
#include <string>

#include "grammatik/lsp_features.h"

namespace grammatik {

Json PrepareRename(const FeatureContext& context, const Json& params);
Json Rename(const FeatureContext& context, const Json& params);

/// Why rule `rule` (from 0) of `grammar` in `bytes` cannot be called
/// `new_name` (UTF-8), or nullopt when it can.
std::optional<std::string> RenameRefusal(const translator::SourceGrammar& grammar, const std::string& bytes,
                                         size_t rule, const std::string& new_name);

}  // namespace grammatik
