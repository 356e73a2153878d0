// SPDX-License-Identifier: MIT
// The syllable counts of every rule of a source, as silben gives them to
// the grammar that umsetzen makes of it once the word classes are in: the
// three steps of grammatik bauen, run on a grammar in a folder of its own
// that is removed after.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/filesystem.h"
#include "common/reader.h"
#include "grammatik/rule_picture.h"

namespace grammatik {

/// The least and greatest count of each of the first `rules` rules of the
/// source that `source` reads (entry k - 1 for rule k): the least minimum
/// and the greatest maximum of the rule's alternatives, after umsetzen,
/// the word classes of the file `classes` and silben. `source` (a file of
/// fixed size) is read through a reader of its own and left as it is.
/// Nullopt when a step cannot be done (a scratch folder or a file that
/// cannot be made, word classes that cannot be put in); a failing read or
/// write throws common::RunError.
std::optional<std::vector<SyllableRange>> CountRules(common::FileSystem& fs, const common::Reader& source,
                                                     const common::FileInfo& source_info,
                                                     const std::string& classes, int rules);

}  // namespace grammatik
