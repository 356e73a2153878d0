#include "syllables/rewrite.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "syllables/messages.h"
#include "syllables/scanner.h"

namespace syllables {

namespace {

// The output is gathered here and handed to the writer in pieces of at
// least kHandOver bytes, which it passes on without copying them again.
constexpr size_t kHandOver = size_t{1} << 16;
constexpr size_t kGathered = 2 * kHandOver;

// The decimal digits of 0 to 99, two by two.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes `bound` in decimal, with a minus sign when negative, at `to`;
// returns the end. Six bytes at most.
char* FormatBound(char* to, int16_t bound) {
  unsigned magnitude = bound < 0 ? 0u - static_cast<unsigned>(bound) : static_cast<unsigned>(bound);
  if (bound < 0) *to++ = '-';
  const size_t digits = magnitude < 10 ? 1 : magnitude < 100 ? 2 : magnitude < 1000 ? 3 : magnitude < 10000 ? 4 : 5;
  char* const end = to + digits;
  char* p = end;
  while (magnitude >= 100) {
    p -= 2;
    std::memcpy(p, kDigitPairs + size_t{2} * (magnitude % 100), 2);
    magnitude /= 100;
  }
  if (magnitude >= 10) {
    std::memcpy(p - 2, kDigitPairs + size_t{2} * magnitude, 2);
  } else {
    p[-1] = static_cast<char>('0' + magnitude);
  }
  return end;
}

// The input handed on to the output span by span, straight from the
// reader's buffer, up to the end of the text that the loader read.
struct Copier {
  common::Reader& in;
  common::Writer& out;
  /// The end of the text; lowered should the file have become shorter.
  uint64_t limit;
  const CharClass* const classes = CharClasses();
  /// The reader's buffered bytes in hand, `size` of them (none beyond the
  /// end of the text), of which the first `at` have been passed over.
  const char* view = nullptr;
  size_t size = 0;
  size_t at = 0;
  /// Offset of `view` in the file.
  uint64_t view_offset = 0;
  /// The output not yet handed to the writer: the first `gathered` bytes.
  /// Between two steps fewer than kHandOver, so that a step can add up to
  /// kGathered - kHandOver bytes without looking.
  std::unique_ptr<char[]> output{new char[kGathered]};
  size_t gathered = 0;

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

  /// Hands the gathered output to the writer.
  void HandOver() {
    if (gathered > 0) out.Write(std::string_view(output.get(), gathered));
    gathered = 0;
  }

  /// Adds `n` bytes to the output; a piece too large to gather goes to
  /// the writer directly.
  void Emit(const char* bytes, size_t n) {
    if (n > kGathered - kHandOver) {
      HandOver();
      out.Write(std::string_view(bytes, n));
      return;
    }
    char* const to = output.get() + gathered;
    if (n <= 8) {
      for (size_t i = 0; i < n; ++i) to[i] = bytes[i];
    } else {
      std::memcpy(to, bytes, n);
    }
    gathered += n;
    if (gathered >= kHandOver) HandOver();
  }

  /// Adds a bound in decimal to the output.
  void EmitBound(int16_t bound) {
    gathered = static_cast<size_t>(FormatBound(output.get() + gathered, bound) - output.get());
    if (gathered >= kHandOver) HandOver();
  }

  /// Copies the bytes before the offset `until`.
  void CopyTo(uint64_t until) {
    if (until >= Offset() && until - view_offset < size) {
      const size_t to = static_cast<size_t>(until - view_offset);
      Emit(view + at, to - at);
      at = to;
      return;
    }
    while (Offset() < until && More()) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(size - at, until - Offset()));
      Emit(view + at, n);
      at += n;
    }
  }

  /// Copies, or with `copy` false drops, the bytes of class `c` that come
  /// next.
  void Over(CharClass c, bool copy) {
    while (More()) {
      const char* const bytes = view;
      const size_t from = at;
      size_t i = from;
      while (i < size && classes[static_cast<unsigned char>(bytes[i])] == c) ++i;
      at = i;
      if (copy && i > from) Emit(bytes + from, i - from);
      if (i < size) return;
    }
  }
};

// A token longer than kMaxTokenLength at `offset`: its first characters
// are kept, the rest dropped.
void CutToken(Copier& c, uint64_t offset) {
  if (offset < c.Offset()) return;
  c.CopyTo(offset + kMaxTokenLength);
  c.Over(kTokenChar, false);
}

// The old minimum at `offset`, the separators behind it and the old maximum,
// if any, with `node`'s bounds in their place.
void ReplaceBounds(Copier& c, uint64_t offset, const AlternativeNode& node) {
  if (offset < c.Offset()) return;
  // Mostly the bytes up to the place, the two tokens and the separators
  // between them are in hand with a byte behind them, and the gathered
  // output has room for all of them: then they are handled in one go.
  if (offset - c.view_offset < c.size) {
    const CharClass* const cls = c.classes;
    const char* const bytes = c.view;
    const size_t size = c.size;
    const size_t first = static_cast<size_t>(offset - c.view_offset);
    size_t i = first;
    while (i < size && cls[static_cast<unsigned char>(bytes[i])] == kTokenChar) ++i;
    const size_t gap = i;
    while (i < size && cls[static_cast<unsigned char>(bytes[i])] == kSeparator) ++i;
    const size_t second = i;
    while (i < size && cls[static_cast<unsigned char>(bytes[i])] == kTokenChar) ++i;
    const size_t span = first - c.at;
    if (i < size && i > second && span + (second - gap) + 12 <= kGathered - c.gathered) {
      char* to = c.output.get() + c.gathered;
      std::memcpy(to, bytes + c.at, span);
      to = FormatBound(to + span, node.min);
      for (size_t k = gap; k < second; ++k) *to++ = bytes[k];
      to = FormatBound(to, node.max);
      c.gathered = static_cast<size_t>(to - c.output.get());
      c.at = i;
      if (c.gathered >= kHandOver) c.HandOver();
      return;
    }
  }
  c.CopyTo(offset);
  if (!c.More()) return;
  c.Over(kTokenChar, false);
  c.EmitBound(node.min);
  c.Over(kSeparator, true);
  if (!c.More()) return;
  c.EmitBound(node.max);
  c.Over(kTokenChar, false);
}

}  // namespace

void CopyWithBounds(common::Reader& input, common::Writer& output, const RuleGraph& g) {
  Copier c{input, output, g.text_size};
  const size_t alternatives = g.alternatives.size();
  size_t alt = 0;
  size_t next_long = 0;
  for (const uint64_t place : g.bound_places) {
    while (next_long < g.long_tokens.size() && g.long_tokens[next_long] < place)
      CutToken(c, g.long_tokens[next_long++]);
    // The place belongs to the next sequence alternative.
    while (alt < alternatives && g.alternatives[alt].terminal) ++alt;
    if (alt == alternatives) break;
    ReplaceBounds(c, place, g.alternatives[alt++]);
  }
  while (next_long < g.long_tokens.size()) CutToken(c, g.long_tokens[next_long++]);
  c.CopyTo(g.text_size);
  c.HandOver();
}

std::string TemporaryName(const std::string& base, int attempt) {
  std::string name = base + ".GRA.NEU";
  if (attempt > 0) name += std::to_string(attempt);
  return name;
}

void RewriteGrammar(const std::string& base, const RuleGraph& g, common::FileSystem& fs,
                    common::Writer& console) {
  const std::string grammar = base + ".GRA";
  std::optional<common::Reader> input = fs.OpenRead(base + ".BAK");
  std::optional<common::Writer> output;
  std::string temporary;
  for (int attempt = 0; input && !output && attempt < kTemporaryNameAttempts; ++attempt) {
    temporary = TemporaryName(base, attempt);
    output = fs.Create(temporary, /*exclusive=*/true);
  }
  if (!input || !output) {
    console.Write(kDiskError);
    console.EndLine();
    return;
  }
  try {
    CopyWithBounds(*input, *output, g);
    input->Close();
    output->Close();
  } catch (...) {
    output.reset();
    fs.Remove(temporary);
    throw;
  }
  if (!fs.Rename(temporary, grammar)) {
    fs.Remove(temporary);
    console.Write(kDiskError);
    console.EndLine();
  }
}

}  // namespace syllables
