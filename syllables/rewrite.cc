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
  common::Cursor& in;
  common::Writer& out;
  /// The end of the text.
  uint64_t limit;
  /// The end of the bytes of the span in hand that belong to the text.
  const unsigned char* stop = in.next;

  uint64_t Offset() const { return common::Offset(in); }

  /// Makes sure that bytes are in hand; false at the end of the text,
  /// also when the file has become shorter.
  bool More() {
    if (in.next < stop) return true;
    if (Offset() >= limit) return false;
    if (in.next == in.end && !common::NextSpan(in)) return false;
    const uint64_t left = limit - Offset();
    stop = static_cast<uint64_t>(in.end - in.next) < left ? in.end : in.next + left;
    return true;
  }

  /// Copies the bytes before the offset `until`.
  void CopyTo(uint64_t until) {
    while (Offset() < until && More()) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(stop - in.next, until - Offset()));
      out.Write(std::string_view(reinterpret_cast<const char*>(in.next), n));
      in.next += n;
    }
  }

  /// Passes over the token characters, or with `token` false the
  /// separators, that come next; copies them with `copy`.
  void Over(bool token, bool copy) {
    while (More()) {
      const unsigned char* const from = in.next;
      const unsigned char* p = from;
      while (p < stop && common::IsTokenChar(*p) == token) ++p;
      in.next = p;
      if (copy && p > from)
        out.Write(std::string_view(reinterpret_cast<const char*>(from), static_cast<size_t>(p - from)));
      if (p < stop) return;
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
  Copier c{input.cursor(), output, g.text_size};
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
