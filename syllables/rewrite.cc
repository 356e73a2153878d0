// SPDX-License-Identifier: MIT
#include "syllables/rewrite.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "common/charset.h"
#include "common/decimal.h"
#include "common/run_error.h"
#include "syllables/messages.h"
#include "syllables/scanner.h"

namespace syllables {
namespace {

// The input handed on to the output span by span, straight from the
// reader's buffer, up to the end of the text that the loader read.
struct Copier {
  common::Reader& in;
  common::Writer& out;
  /// The end of the text; lowered should the file have become shorter.
  uint64_t limit;
  /// The reader's buffered bytes in hand, `size` of them (none beyond the
  /// end of the text), of which the first `at` have been passed over.
  const char* view = nullptr;
  size_t size = 0;
  size_t at = 0;
  /// Offset of `view` in the file.
  uint64_t view_offset = 0;

  uint64_t Offset() const { return view_offset + at; }

  /// Makes sure that bytes are in hand; false at the end of the text.
  bool More() {
    if (at < size) return true;
    in.Consume(size);
    view_offset += size;
    at = size = 0;
    if (view_offset >= limit) return false;
    const std::string_view bytes = in.Available();
    view = bytes.data();
    size = static_cast<size_t>(std::min<uint64_t>(bytes.size(), limit - view_offset));
    if (size == 0) limit = view_offset;
    return size != 0;
  }

  /// Copies the bytes before the offset `until`.
  void CopyTo(uint64_t until) {
    while (Offset() < until && More()) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(size - at, until - Offset()));
      out.Write(std::string_view(view + at, n));
      at += n;
    }
  }

  /// Passes over the token characters, or with `token` false the
  /// separators, that come next; copies them with `copy`.
  void Over(bool token, bool copy) {
    while (More()) {
      const size_t from = at;
      size_t i = from;
      while (i < size && common::IsTokenChar(static_cast<unsigned char>(view[i])) == token) ++i;
      at = i;
      if (copy && i > from) out.Write(std::string_view(view + from, i - from));
      if (i < size) return;
    }
  }

  /// Writes a bound in decimal.
  void Bound(int16_t bound) {
    char* const to = out.Reserve(common::kMaxDecimalLength);
    out.Commit(static_cast<size_t>(common::PutDecimal(to, bound) - to));
  }
};

// A token longer than kMaxTokenLength at `offset`: its first characters
// are kept, the rest dropped.
void CutToken(Copier& c, uint64_t offset) {
  if (offset < c.Offset()) return;
  c.CopyTo(offset + kMaxTokenLength);
  c.Over(/*token=*/true, /*copy=*/false);
}

// The old minimum at `offset`, the separators behind it and the old
// maximum, if any, with `node`'s bounds in their place.
void ReplaceBounds(Copier& c, uint64_t offset, const AlternativeNode& node) {
  if (offset < c.Offset()) return;
  c.CopyTo(offset);
  if (!c.More()) return;
  c.Over(/*token=*/true, /*copy=*/false);
  c.Bound(node.min);
  c.Over(/*token=*/false, /*copy=*/true);
  if (!c.More()) return;
  c.Bound(node.max);
  c.Over(/*token=*/true, /*copy=*/false);
}

}  // namespace

void CopyWithBounds(common::Reader& input, common::Writer& output, const RuleGraph& g) {
  Copier c{input, output, g.text_size};
  uint32_t alt = 0;
  size_t next_long = 0;
  const uint32_t alternatives = static_cast<uint32_t>(g.alternatives.size());
  for (const uint64_t offset : g.bound_places) {
    while (next_long < g.long_tokens.size() && g.long_tokens[next_long] < offset)
      CutToken(c, g.long_tokens[next_long++]);
    // The place belongs to the next sequence alternative.
    while (alt < alternatives && g.alternatives[alt].terminal) ++alt;
    if (alt == alternatives) break;
    ReplaceBounds(c, offset, g.alternatives[alt++]);
  }
  while (next_long < g.long_tokens.size()) CutToken(c, g.long_tokens[next_long++]);
  c.CopyTo(g.text_size);
}

void RewriteGrammar(GrammarFiles& files, const RuleGraph& g, common::FileSystem& fs,
                    common::Writer& console) {
  const auto disk_error = [&console] {
    console.Write(kDiskError);
    console.EndLine();
  };
  // The grammar that was loaded, read again from its start.
  std::optional<common::Reader> input = files.input.PartFrom(0);
  if (!input) common::ThrowRunError("Lesen", files.grammar, EMFILE);
  common::Result<common::Replacement> output = fs.BeginReplace(files.grammar);
  if (!output) return disk_error();
  // Any failure up to the rename leaves BASE.GRA and an older BASE.BAK as
  // they were; the new file goes with `output`.
  CopyWithBounds(*input, output->writer(), g);
  input->Close();
  fs.Finish(*output);
  if (fs.KeepBackup(files.grammar, files.backup) != 0) return disk_error();
  if (fs.PutInPlace(*output) != 0) return disk_error();
}

}  // namespace syllables
