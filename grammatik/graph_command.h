// SPDX-License-Identifier: MIT
// grammatik graph [OPTIONEN] NAME: writes the rule graph of NAME.BGR in
// Graphviz's dot language, on standard output or into a file.
#pragma once

#include <string>
#include <vector>

#include "grammatik/commands.h"

namespace grammatik {

/// Runs the command on `args` (args[0] is "graph"); gives 0 when the
/// picture was written (errors of the grammar are drawn in it), 2 for a
/// usage error or a file that cannot be read or written.
int RunGraph(Context& context, std::vector<std::string>& args);

}  // namespace grammatik
