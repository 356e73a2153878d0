// SPDX-License-Identifier: MIT
#include "syllables/rewrite.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "common/decimal.h"
#include "common/run_error.h"
#include "syllables/findings.h"
#include "syllables/splices.h"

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

  /// Passes over the next `n` bytes of the text, or as many as are left.
  void Drop(uint64_t n) {
    while (n > 0 && More()) {
      const size_t k = static_cast<size_t>(std::min<uint64_t>(stop - in.next, n));
      in.next += k;
      n -= k;
    }
  }

  /// Writes a bound in decimal.
  void Bound(int16_t bound) {
    char* const to = out.Reserve(common::kMaxDecimalLength);
    out.Commit(static_cast<size_t>(common::PutDecimal(to, bound) - to));
  }
};

}  // namespace

void CopyWithBounds(common::Reader& input, common::Writer& output, const RuleGraph& g) {
  Copier c{input.cursor(), output, g.text_size};
  const uint32_t alternatives = static_cast<uint32_t>(g.alternatives.size());
  uint32_t alt = 0;  // the next alternative that may be a sequence
  const AlternativeNode* node = nullptr;  // the sequence alternative of the last kMin
  SpliceWalk walk(g.splices);
  Splice splice;
  while (walk.Next(&splice)) {
    c.CopyTo(splice.offset);
    if (!c.More()) break;
    c.Drop(splice.length);
    if (splice.kind == SpliceKind::kMin) {
      while (alt < alternatives && g.alternatives[alt].terminal) ++alt;
      if (alt == alternatives) break;
      node = &g.alternatives[alt++];
      c.Bound(node->min);
    } else if (splice.kind == SpliceKind::kMax && node != nullptr) {
      c.Bound(node->max);
    }
  }
  c.CopyTo(g.text_size);
}

void RewriteGrammar(GrammarFiles& files, const RuleGraph& g, common::FileSystem& fs,
                    common::Writer& console) {
  const auto disk_error = [&console] { WriteFinding(Finding{FindingKind::kDiskError}, console); };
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
