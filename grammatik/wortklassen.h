// SPDX-License-Identifier: MIT
// grammatik wortklassen IN OUT [KLASSEN]: puts the eight word-class rules
// (numbers 2 to 9) into a compiled grammar as umsetzen writes it, after the
// three lines of the start rule SATZ, so that the k-th source rule comes to
// stand at position k + 9, the number every reference to it carries.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/filesystem.h"
#include "common/writer.h"
#include "grammatik/commands.h"

namespace grammatik {

/// What the start of a compiled grammar says about putting the word
/// classes in.
enum class GrammarHead {
  /// The three lines of the start rule, then no rule 2: ready.
  kReady,
  /// Not the start rule as umsetzen writes it.
  kNoStartRule,
  /// The start rule, but with lines that end in LF alone.
  kLfOnly,
  /// The line after the start rule is rule 2: the word classes are in.
  kHasWordClasses,
};

/// The most bytes of a grammar that its head is looked for in.
inline constexpr size_t kMaxHeadLength = 4096;

/// Judges the first bytes of a compiled grammar: the three lines of the
/// start rule ("   1 SATZ ...", "#", an empty line, each ending in CR LF)
/// and at least the first five bytes of the line after them, when the file
/// has them. `*start_rule_length` gets the length of the three lines when
/// the result is kReady or kHasWordClasses.
GrammarHead JudgeHead(std::string_view head, size_t* start_rule_length);

/// The rules of the word-class file `classes`, read whole and checked
/// (CheckWordClasses). Nullopt, with a message after `who` and ": " on
/// `err`, when it cannot be read (`*status` 2) or fails the check (1; the
/// message gives the place as FILE:LINE:COLUMN, its text in UTF-8 with
/// `utf8`, otherwise in code page 437).
std::optional<std::string> LoadWordClasses(common::FileSystem& fs, const std::string& classes, std::string_view who,
                                           common::Writer& err, bool utf8, int* status);

/// Where the word classes go into the grammar `in` whose first bytes are
/// `head` (see JudgeHead): the length of its start rule. Nullopt, with a
/// message after `who` on `err`, when it cannot take them.
std::optional<size_t> WhereClassesGo(std::string_view head, const std::string& in, std::string_view who,
                                     common::Writer& err);

/// Writes `out` as the grammar `in` with the rules of the file `classes`
/// after its start rule. The word classes are read and checked first
/// (LoadWordClasses). `in` and `out` are looked up as DOS names; `out`
/// is locked before `in` is read, written as a new file beside it and
/// renamed over it, so they may be one file. Messages go to `err`, each
/// after `who` and ": ". Gives 0 when written, 1 when the word classes fail
/// their check or `in` is no compiled grammar that can take them, 2 when a
/// file cannot be read or written; a read or write that fails midway throws
/// common::RunError.
int InsertWordClasses(common::FileSystem& fs, const std::string& in, const std::string& out,
                      const std::string& classes, std::string_view who, common::Writer& err, bool utf8 = false);

/// Runs the command on `args` (args[0] is "wortklassen"); the status as
/// InsertWordClasses gives it, 2 also for a usage error.
int RunWortklassen(Context& context, std::vector<std::string>& args);

}  // namespace grammatik
