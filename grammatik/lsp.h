// SPDX-License-Identifier: MIT
// grammatik lsp [--stdio]: the language server on standard input and
// output, until the client says exit or the input ends.
#pragma once

#include <string>
#include <vector>

#include "grammatik/commands.h"

namespace grammatik {

/// Runs the command on `args` (args[0] is "lsp"); gives 0 after shutdown
/// and exit, 1 when the client ended without shutdown, 2 for a usage error.
int RunLsp(Context& context, std::vector<std::string>& args);

}  // namespace grammatik
