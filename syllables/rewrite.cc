#include "syllables/rewrite.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "common/digit_pairs.h"
#include "common/run_error.h"

#include "syllables/messages.h"
#include "syllables/scanner.h"
#include "syllables/threads.h"

namespace syllables {

namespace {

// The output is gathered here and handed to the writer in pieces of at
// least kHandOver bytes, which it passes on without copying them again.
constexpr size_t kHandOver = size_t{1} << 16;
constexpr size_t kGathered = 2 * kHandOver;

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
    common::PutDigitPair(p, magnitude % 100);
    magnitude /= 100;
  }
  if (magnitude >= 10) {
    common::PutDigitPair(p - 2, magnitude);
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

// A stretch of the file that is rewritten on its own: it begins at the
// start of the file or at a bound place.
struct Piece {
  /// Its bytes in the file: [begin, end).
  uint64_t begin = 0;
  uint64_t end = 0;
  /// Its bound places, as indexes into RuleGraph::bound_places, and the
  /// index of the alternative from which the first one's is sought.
  size_t first_place = 0;
  size_t end_place = 0;
  uint32_t first_alternative = 0;
  /// Its overlong tokens, as indexes into RuleGraph::long_tokens.
  size_t first_long = 0;
  size_t end_long = 0;
};

// The file cut into pieces at the first bound place at least `size` bytes
// behind the start of a piece.
std::vector<Piece> CutIntoPieces(const RuleGraph& g, uint64_t size) {
  std::vector<Piece> pieces(1);
  const auto long_at = [&g](uint64_t offset) {
    return static_cast<size_t>(std::lower_bound(g.long_tokens.begin(), g.long_tokens.end(), offset) -
                               g.long_tokens.begin());
  };
  const uint32_t alternatives = static_cast<uint32_t>(g.alternatives.size());
  uint32_t alt = 0;
  size_t place = 0;
  for (; place < g.bound_places.size(); ++place) {
    // The place belongs to the next sequence alternative.
    while (alt < alternatives && g.alternatives[alt].terminal) ++alt;
    if (alt == alternatives) break;
    const uint64_t offset = g.bound_places[place];
    if (offset - pieces.back().begin >= size && offset < g.text_size) {
      Piece& last = pieces.back();
      last.end = offset;
      last.end_place = place;
      last.end_long = long_at(offset);
      pieces.push_back({offset, 0, place, 0, alt, last.end_long, 0});
    }
    ++alt;
  }
  Piece& last = pieces.back();
  last.end = g.text_size;
  last.end_place = place;
  last.end_long = g.long_tokens.size();
  return pieces;
}

// Rewrites one piece.
void CopyPiece(common::Reader& input, common::Writer& output, const RuleGraph& g, const Piece& piece) {
  Copier c{input, output, piece.end};
  c.view_offset = piece.begin;
  uint32_t alt = piece.first_alternative;
  size_t next_long = piece.first_long;
  for (size_t place = piece.first_place; place < piece.end_place; ++place) {
    const uint64_t offset = g.bound_places[place];
    while (next_long < piece.end_long && g.long_tokens[next_long] < offset)
      CutToken(c, g.long_tokens[next_long++]);
    while (g.alternatives[alt].terminal) ++alt;
    ReplaceBounds(c, offset, g.alternatives[alt++]);
  }
  while (next_long < piece.end_long) CutToken(c, g.long_tokens[next_long++]);
  c.CopyTo(piece.end);
  c.HandOver();
}

// The pieces rewritten by `threads` threads into buffers of their own,
// which are handed to the output in order; a piece waits for its buffer
// until the piece that used it before has been written.
void CopyPieces(common::Reader& input, common::Writer& output, const RuleGraph& g,
                const std::vector<Piece>& pieces, size_t threads) {
  const size_t buffers = 2 * threads;
  std::vector<std::shared_ptr<std::string>> buffer(buffers);
  for (auto& b : buffer) b = std::make_shared<std::string>();
  std::mutex lock;
  std::condition_variable changed;
  // Guarded by `lock`: the next piece to take, the pieces written, which
  // ones are ready, and whether to stop (after a failure).
  size_t next = 0;
  size_t written = 0;
  std::vector<uint8_t> ready(pieces.size(), 0);
  bool stop = false;
  std::exception_ptr failure;

  const auto work = [&] {
    try {
      for (;;) {
        size_t k;
        {
          std::unique_lock<std::mutex> hold(lock);
          if (stop || next == pieces.size()) return;
          k = next++;
          changed.wait(hold, [&] { return stop || k < written + buffers; });
          if (stop) return;
        }
        std::string& bytes = *buffer[k % buffers];
        bytes.clear();
        std::optional<common::Reader> part = input.PartFrom(pieces[k].begin);
        if (!part) common::ThrowRunError("Lesen", input.name(), EMFILE);
        common::Writer to = common::Writer::ToMemory(buffer[k % buffers], output.name());
        CopyPiece(*part, to, g, pieces[k]);
        to.Flush();
        part->Close();
        std::lock_guard<std::mutex> hold(lock);
        ready[k] = 1;
        changed.notify_all();
      }
    } catch (...) {
      std::lock_guard<std::mutex> hold(lock);
      if (!failure) failure = std::current_exception();
      stop = true;
      changed.notify_all();
    }
  };
  // On every way out the workers are told to stop (`stopper` goes first),
  // then joined.
  struct Stopper {
    std::mutex& lock;
    std::condition_variable& changed;
    bool& stop;
    void Now() const {
      std::lock_guard<std::mutex> hold(lock);
      stop = true;
      changed.notify_all();
    }
    ~Stopper() { Now(); }
  };
  ThreadGroup workers;
  const Stopper stopper{lock, changed, stop};
  for (size_t t = 0; t < threads; ++t)
    if (!workers.Start(work)) break;
  if (workers.size() == 0) {
    // No thread to be had: the whole file in one piece, here.
    CopyPiece(input, output, g, CutIntoPieces(g, UINT64_MAX).front());
    return;
  }
  for (size_t k = 0; k < pieces.size(); ++k) {
    {
      std::unique_lock<std::mutex> hold(lock);
      changed.wait(hold, [&] { return stop || ready[k] != 0; });
      if (!ready[k]) break;
    }
    output.Write(*buffer[k % buffers]);
    std::lock_guard<std::mutex> hold(lock);
    written = k + 1;
    changed.notify_all();
  }
  stopper.Now();
  workers.JoinAll();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

void CopyWithBounds(common::Reader& input, common::Writer& output, const RuleGraph& g, size_t threads,
                    uint64_t piece_size) {
  // Pieces are read through readers of their own, over a file of fixed size.
  if (threads > 1 && input.Size()) {
    std::vector<Piece> pieces = CutIntoPieces(g, piece_size);
    if (pieces.size() > 1) return CopyPieces(input, output, g, pieces, threads);
  }
  CopyPiece(input, output, g, CutIntoPieces(g, UINT64_MAX).front());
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
    CopyWithBounds(*input, *output, g, ThreadsFor(g.text_size));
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
