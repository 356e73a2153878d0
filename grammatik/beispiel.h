// SPDX-License-Identifier: MIT
// grammatik beispiel [OPTIONEN] NAME: sentences that NAME.BGR makes, drawn
// at random from its rules (every derivation of a number of syllables
// equally likely with --silben), with their derivations on request, or a
// few sentences that take every alternative; writes no file.
#pragma once

#include <string>
#include <vector>

#include "grammatik/commands.h"

namespace grammatik {

/// Runs the command on `args` (args[0] is "beispiel"). Gives 0 when the
/// sentences were written, 1 for an error of the check or a grammar that
/// makes no sentence as asked (none of those syllables, infinitely many
/// derivations, no finite derivation), 2 for a usage error or a file that
/// cannot be read.
int RunBeispiel(Context& context, std::vector<std::string>& args);

}  // namespace grammatik
