// SPDX-License-Identifier: MIT
// The word classes for the sentence preview, read from the word-class file
// (a compiled grammar of the eight class rules) by silben's loader, with
// the words as the file spells them.
#pragma once

#include <optional>
#include <string>

#include "common/filesystem.h"
#include "grammatik/sentence_grammar.h"

namespace grammatik {

/// The word classes of the file at `path`. Nullopt, with what is wrong in
/// `*trouble`, when it cannot be read or does not hold eight rules of
/// words only. A failing read throws common::RunError.
std::optional<WordClasses> LoadWordClasses(common::FileSystem& fs, const std::string& path, std::string* trouble);

}  // namespace grammatik
