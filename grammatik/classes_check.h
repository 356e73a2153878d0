// SPDX-License-Identifier: MIT
// The check of a word-class file before it goes into a compiled grammar:
// the eight rules numbered 2 to 9, one for each word class in the order of
// the vocabulary, each closed by "#", in a form that silben reads as it is
// meant, with CR LF line ends. A file that fails it would give a grammar
// whose references lead to the wrong rules, or that silben misreads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace grammatik {

/// The first fault of a word-class file: where it is and what it is, in
/// code page 437.
struct ClassesFault {
  /// The offset of the byte the fault is shown at (the file's size for its
  /// end).
  uint64_t offset = 0;
  std::string message;
};

/// Checks the word classes `text`, token by token as silben reads them:
/// eight rules, the k-th numbered k + 1 and named after the k-th word class;
/// each with at least one alternative, a sequence of references to the
/// word classes (2 to 9) closed by ":" and four tokens, or a word with five
/// tokens of which the first two are numbers; each closed by "#"; nothing
/// after the eighth; every line ended by CR LF, the last one too, and no
/// byte 26 (which ends a grammar for silben). Nullopt when it passes.
std::optional<ClassesFault> CheckWordClasses(std::string_view text);

/// The line and column (both from 1, the column in bytes) of `offset` in
/// `text`.
struct TextPlace {
  uint64_t line = 1;
  uint64_t column = 1;
};
TextPlace PlaceIn(std::string_view text, uint64_t offset);

}  // namespace grammatik
