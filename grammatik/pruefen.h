// SPDX-License-Identifier: MIT
// grammatik pruefen [OPTIONEN] NAME: checks NAME.BGR and reports every
// fault on standard error; writes no file.
#pragma once

#include <string>
#include <vector>

#include "grammatik/commands.h"

namespace grammatik {

/// Runs the command on `args` (args[0] is "pruefen"); gives 0 when the
/// source has no error, 1 when it has one (or a warning under -Werror), 2
/// for a usage error or a source that cannot be read.
int RunPruefen(Context& context, std::vector<std::string>& args);

}  // namespace grammatik
