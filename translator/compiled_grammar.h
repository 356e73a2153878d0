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
#include "translator/lexer.h"
#include "translator/rule_table.h"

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
  /// Past kBlockSize lies room for one piece.
  std::unique_ptr<char[]> block = std::make_unique<char[]>(kBlockSize + kPieceRoom);
  size_t used = 0;

  /// Text gathered before the block goes to the writer.
  static constexpr size_t kBlockSize = 1 << 16;
  /// The most bytes that one piece may put down, the bytes that its block
  /// copies carry past its end included: a whole line of a terminal, its
  /// word and five data tokens of up to 130 characters and some more.
  static constexpr size_t kPieceRoom = 1024;
};

/// Hands the block to the writer.
void FlushGrammarBlock(GrammarOutput& out);

/// Hands the rest to the writer and closes the target file.
void CloseGrammar(GrammarOutput& out);

// Pieces: a piece of a line is put down from StartPiece on, through a
// pointer of the writer's own (so that nothing reloads the block's state
// after each byte), and ended with EndPiece.

/// Where the next piece goes; kPieceRoom bytes are free there.
inline char* StartPiece(GrammarOutput& out) {
  if (out.used > GrammarOutput::kBlockSize) FlushGrammarBlock(out);
  return out.block.get() + out.used;
}

/// Ends the piece begun at `start` at `end`.
inline void EndPiece(GrammarOutput& out, const char* start, char* end) {
  out.used = static_cast<size_t>(end - out.block.get());
  out.line_open = out.line_open || end != start;
}

/// Ends the piece at `end` with CR LF, which ends the line.
inline void EndPieceAndLine(GrammarOutput& out, char* end) {
  std::memcpy(end, "\r\n", 2);
  out.used = static_cast<size_t>(end + 2 - out.block.get());
  out.line_open = false;
}

/// Puts the `length` characters at `text`, which may be read in whole
/// blocks of kTokenCopyBlock bytes (as a token's text may).
inline char* PutTokenText(char* to, const char* text, size_t length) {
  // The piece's room takes what the blocks carry past the text.
  for (size_t i = 0; i < length; i += kTokenCopyBlock)
    std::memcpy(to + i, text + i, kTokenCopyBlock);
  return to + length;
}

/// Puts the characters of `token`.
inline char* PutToken(char* to, const Token& token) {
  return PutTokenText(to, token.text, token.length);
}

/// The four columns of every number that a reference can have, 1 to the
/// last source rule's number, in one table: a reference is then put with one
/// copy.
struct NumberColumns {
  static constexpr int kSize = SourceRuleNumber(static_cast<int>(kRuleTableSize)) + 1;
  char text[kSize][4];
};

constexpr NumberColumns MakeNumberColumns() {
  NumberColumns columns{};
  for (int number = 0; number < NumberColumns::kSize; ++number) {
    int rest = number;
    for (int i = 3; i >= 0; --i) {
      columns.text[number][i] = i < 3 && rest == 0 ? ' ' : static_cast<char>('0' + rest % 10);
      rest /= 10;
    }
  }
  return columns;
}

inline constexpr NumberColumns kNumberColumns = MakeNumberColumns();

/// PutRuleNumber for the numbers outside kNumberColumns.
char* PutWideRuleNumber(char* to, int number);

/// Puts a rule number right-aligned in 4 columns (wider numbers take the
/// room they need).
inline char* PutRuleNumber(char* to, int number) {
  if (number < 1 || number >= NumberColumns::kSize) return PutWideRuleNumber(to, number);
  std::memcpy(to, kNumberColumns.text[number], 4);
  return to + 4;
}

/// Blanks enough for the longest indentation, copied in whole blocks.
struct Blanks {
  char text[kMaxTokenLength + 6 + kTokenCopyBlock];
};

constexpr Blanks MakeBlanks() {
  Blanks b{};
  for (char& c : b.text) c = ' ';
  return b;
}

inline constexpr Blanks kBlanks = MakeBlanks();

/// Puts `count` blanks, at most kMaxTokenLength + 6.
inline char* PutBlanks(char* to, size_t count) {
  for (size_t i = 0; i < count; i += kTokenCopyBlock)
    std::memcpy(to + i, kBlanks.text + i, kTokenCopyBlock);
  return to + count;
}

/// Puts the word label of the `label`-th marked word of a run: "%%" and
/// the last four digits of the count, "%%0001" for the first, "%%0000" for
/// the 10000th and every further multiple of 10000.
char* PutWordLabel(char* to, uint64_t label);

/// Writes `text`, at most one block long.
inline void WriteText(GrammarOutput& out, std::string_view text) {
  if (out.used + text.size() > GrammarOutput::kBlockSize) FlushGrammarBlock(out);
  std::memcpy(out.block.get() + out.used, text.data(), text.size());
  out.used += text.size();
  out.line_open = out.line_open || !text.empty();
}

/// Writes one character.
inline void WriteChar(GrammarOutput& out, char c) {
  if (out.used >= GrammarOutput::kBlockSize) FlushGrammarBlock(out);
  out.block[out.used++] = c;
  out.line_open = true;
}

/// Ends the line with CR LF.
inline void EndLine(GrammarOutput& out) {
  char* at = StartPiece(out);
  std::memcpy(at, "\r\n", 2);
  out.used += 2;
  out.line_open = false;
}

/// Writes a rule number right-aligned in 4 columns (wider numbers take the
/// room they need).
void WriteRuleNumber(GrammarOutput& out, int number);

/// Writes the word label of the `label`-th marked word of a run.
void WriteWordLabel(GrammarOutput& out, uint64_t label);

/// Writes the three fixed lines of the start rule, whose one alternative
/// leads to the first source rule.
void WriteStartRule(GrammarOutput& out);

}  // namespace translator
