// SPDX-License-Identifier: MIT
// grammatik bauen [OPTIONEN] NAME: the whole grammar pipeline in one
// command, with an exit status that tells a broken grammar from a good
// one. It checks the word classes and NAME.BGR first and stops on an
// error; then it runs the library code of umsetzen, the word-class step and
// the library code of silben one after the other, in memory, and replaces
// NAME.BAK and NAME.GRA once each, under one lock, only when all three went
// through: the files are byte for byte what the three steps give by hand.
#pragma once

#include <string>
#include <vector>

#include "grammatik/commands.h"

namespace grammatik {

/// Runs the command on `args` (args[0] is "bauen"). Gives 0 when the
/// grammar was built with no message beyond the steps' banners (warnings
/// and notes shown), 1 for an error of a check, a message of a step, or
/// under -Werror a warning or a note (nothing is written then), 2 for a
/// usage error or a file that cannot be read or written.
int RunBauen(Context& context, std::vector<std::string>& args);

}  // namespace grammatik
