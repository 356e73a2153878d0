// Writing the compiled grammar: the numbering of rules, the fixed start rule
// and the pieces of the layout (number columns, word labels, line ends).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "common/writer.h"

namespace translator {

/// The number of the start rule SATZ, and of every reference to a name that
/// is neither a source rule nor a word class.
inline constexpr int kStartRuleNumber = 1;

/// The number of word class c (1..8): 2..9.
constexpr int WordClassRuleNumber(int c) { return c + 1; }

/// The number of the k-th rule of the source: 10 for the first.
constexpr int SourceRuleNumber(int k) { return k + 9; }

/// The compiled grammar being written. Its text gathers in a block of its
/// own and goes to the target file a block at a time, which keeps the many
/// short pieces of a line cheap.
struct GrammarOutput {
  explicit GrammarOutput(common::Writer target) : writer(std::move(target)) {}

  /// The target file.
  common::Writer writer;
  /// True when bytes have been written since the last line end.
  bool line_open = false;
  /// The block and how much of it holds text not yet handed to the writer.
  std::unique_ptr<char[]> block = std::make_unique<char[]>(kBlockSize);
  size_t used = 0;

  /// Size of the block: a piece of text is at most a token of 130 characters.
  static constexpr size_t kBlockSize = 1 << 16;
};

/// Hands the block to the writer.
void FlushGrammarBlock(GrammarOutput& out);

/// Hands the rest to the writer and closes the target file.
void CloseGrammar(GrammarOutput& out);

/// Writes `text`, at most one block long.
inline void WriteText(GrammarOutput& out, std::string_view text) {
  if (out.used + text.size() > GrammarOutput::kBlockSize) FlushGrammarBlock(out);
  std::memcpy(out.block.get() + out.used, text.data(), text.size());
  out.used += text.size();
  out.line_open = out.line_open || !text.empty();
}

/// Writes one character.
inline void WriteChar(GrammarOutput& out, char c) {
  if (out.used == GrammarOutput::kBlockSize) FlushGrammarBlock(out);
  out.block[out.used++] = c;
  out.line_open = true;
}

/// Ends the line with CR LF.
inline void EndLine(GrammarOutput& out) {
  if (out.used + 2 > GrammarOutput::kBlockSize) FlushGrammarBlock(out);
  out.block[out.used] = '\r';
  out.block[out.used + 1] = '\n';
  out.used += 2;
  out.line_open = false;
}

/// Writes `count` blanks.
void WriteBlanks(GrammarOutput& out, int count);

/// Writes a rule number right-aligned in 4 columns (wider numbers take the
/// room they need).
void WriteRuleNumber(GrammarOutput& out, int number);

/// Writes the word label of the `label`-th marked word of a run: "%%" and
/// the last four digits of the count, "%%0001" for the first, "%%0000" for
/// the 10000th and every further multiple of 10000.
void WriteWordLabel(GrammarOutput& out, uint64_t label);

/// Writes the three fixed lines of the start rule, whose one alternative
/// leads to the first source rule.
void WriteStartRule(GrammarOutput& out);

}  // namespace translator
