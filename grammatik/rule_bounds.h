// SPDX-License-Identifier: MIT
// The syllable counts of every rule of a source, as silben gives them to
// the grammar that umsetzen makes of it once the word classes are in: the
// three steps of grammatik bauen, in memory, with nothing shown and no file
// written.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/filesystem.h"
#include "common/reader.h"
#include "grammatik/rule_picture.h"
#include "translator/rule_table.h"

namespace grammatik {

/// The least and greatest count of each of the first `rules` rules of the
/// source that `source` reads (entry k - 1 for rule k): the least minimum
/// and the greatest maximum of the rule's alternatives, after umsetzen,
/// the word classes of the file `classes` and silben. `source` (of fixed
/// size) is read through readers of its own and left as it is; with
/// `collected`, the rule table that the check filled from it, umsetzen's
/// first pass is not run again. Nullopt when the word classes cannot be
/// read or put in; a failing read throws common::RunError.
std::optional<std::vector<SyllableRange>> CountRules(common::FileSystem& fs, const common::Reader& source,
                                                     const std::string& classes, int rules,
                                                     const translator::RuleTable* collected = nullptr);

}  // namespace grammatik
