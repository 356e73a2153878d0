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
/// file as it was read (up to a ^Z, tokens cut at 255 characters), with
/// the old min and max of every sequence alternative replaced. Between the
/// places that the loader recorded the bytes are copied as they are.
void CopyWithBounds(common::Reader& input, common::Writer& output, const RuleGraph& g);

/// Writes the new grammar from the loaded one, read again from its start.
/// It is written to a temporary file beside it, made durable, given the
/// old grammar's permission bits and only then renamed to the grammar's
/// name; after any failure the temporary file is removed (and a RunError
/// passed on). Writes "Diskfehler" when no file can be created or the
/// rename fails.
void RewriteGrammar(BackedUpGrammar& files, const RuleGraph& g, common::FileSystem& fs,
                    common::Writer& console);

}  // namespace syllables
