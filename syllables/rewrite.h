// SPDX-License-Identifier: MIT
// The annotated rewrite: the grammar that was loaded copied byte for byte
// to a new BASE.GRA, with the two numbers after the ":" of every sequence
// alternative replaced by its computed bounds.
#pragma once

#include "common/filesystem.h"
#include "common/reader.h"
#include "common/writer.h"
#include "syllables/backup.h"
#include "syllables/rule_graph.h"

namespace syllables {

/// Copies the grammar from `input` to `output` with the bounds of `g`: the
/// file as it was read (up to a ^Z), with the splices that the loader
/// recorded made: the rest of every long token dropped, the old min and
/// max of every sequence alternative replaced. Between them the bytes are
/// copied as they are; no token is read again.
void CopyWithBounds(common::Reader& input, common::Writer& output, const RuleGraph& g);

/// Writes the new grammar from the loaded one, read again from its start,
/// into a new file beside it, which is made durable; then keeps the grammar
/// as it was as the backup, and renames the new file over it. After any
/// failure the new file is removed and BASE.GRA and an older BASE.BAK stay
/// as they were (a RunError is passed on). Writes "Diskfehler" when no new
/// file can be created, the backup cannot be made or the rename fails.
void RewriteGrammar(GrammarFiles& files, const RuleGraph& g, common::FileSystem& fs,
                    common::Writer& console);

}  // namespace syllables
