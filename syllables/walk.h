// The walk over a compiled grammar, rule by rule and alternative by
// alternative, that fills a RuleGraph. The rewrite relies on the places it
// records: the rest of the file is copied.
//
// A walk may cover the whole file or a part of it. A part's walk begins at
// the top of a rule it guesses (the token behind a "#"), and the walk
// before it checks the guess when it gets there: if it stands at the top
// of a rule at that very token, both walks go on alike from there, and the
// earlier one stops.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/writer.h"
#include "syllables/messages.h"
#include "syllables/number.h"
#include "syllables/rule_graph.h"
#include "syllables/scanner.h"

namespace syllables {

/// Why a walk stopped.
enum class WalkStop {
  /// At the end of the input, after a rule.
  kEnd,
  /// At the end of the input, inside a rule.
  kInsideRule,
  /// At the top of a rule at the token where a later part's walk began.
  kInStep,
  /// At the top of a rule behind the token where the next part's walk
  /// began: that walk is not the file's. The walk can go on.
  kOutOfStep,
  /// Told to stop; what it read is of no use.
  kCancelled,
};

/// Where the walks of the parts of a file begin: the offset of the first
/// token that each walks, once known.
struct PartStarts {
  /// kUnknown until the part's walk has found its beginning; kNone when
  /// it found none within the part.
  static constexpr int64_t kUnknown = -2;
  static constexpr int64_t kNone = -1;

  /// Per part, the offset in the file where it begins, and where its walk
  /// begins.
  struct Entry {
    uint64_t begin = 0;
    std::atomic<int64_t> start{kUnknown};
  };
  Entry* entries = nullptr;
  size_t count = 0;

  /// The beginning of part `k`'s walk, waiting until it is known.
  int64_t StartOf(size_t k) const {
    std::atomic<int64_t>& start = entries[k].start;
    int64_t at;
    while ((at = start.load(std::memory_order_acquire)) == kUnknown)
      start.wait(kUnknown, std::memory_order_acquire);
    return at;
  }

  /// Makes the beginning of part `k`'s walk known, unless it is already.
  void Publish(size_t k, int64_t at) const {
    int64_t unknown = kUnknown;
    if (entries[k].start.compare_exchange_strong(unknown, at, std::memory_order_acq_rel))
      entries[k].start.notify_all();
  }
};

// The console line for a file that ends inside rule `rule` (or holds none:
// then `rule` is 0 and the line names rule 1).
inline void ReportEnd(WalkStop stop, int rule, common::Writer& console) {
  if (stop == WalkStop::kEnd && rule > 0) return;
  console.Write(kUnexpectedEnd);
  console.WriteNumber(stop == WalkStop::kEnd ? 1 : rule);
  console.EndLine();
}

// The walk takes the tokens from the scanner's block itself and keeps the
// current one in its own members; as long as all of its member functions
// are inlined into Go, they stay in registers.
struct Walk {
  Scanner& s;
  RuleGraph& g;
  /// The current token: its first `length` characters at `token`, its
  /// characters in the file, its offset.
  const char* token = "";
  size_t length = 0;
  uint64_t run = 0;
  uint64_t offset = 0;
  /// The scanner's view, block and places (see Scanner), taken over.
  const unsigned char* view = nullptr;
  uint64_t view_offset = 0;
  size_t block = 0;
  uint64_t places = 0;
  /// The rules that the walk has begun.
  int rule = 0;

  /// The parts of the file whose walks this one checks, if any: the next
  /// is `next`, and at the top of a rule at or behind `check_at` the walk
  /// looks at where it began.
  const PartStarts* parts = nullptr;
  size_t next = 0;
  uint64_t check_at = UINT64_MAX;
  /// When true, the walk stops out of step rather than going on by itself.
  bool stop_out_of_step = false;
  /// The part whose beginning the walk met, once it stopped in step.
  size_t met = 0;
  /// Set from outside when the walk is of no use any more.
  const std::atomic<bool>* cancelled = nullptr;

  /// ScanToken.
  [[gnu::always_inline]] void Scan() {
    const uint64_t rest = places & (places - 1);
    if (rest != 0) {
      const size_t begin = block + static_cast<size_t>(std::countr_zero(places));
      const size_t end = block + static_cast<size_t>(std::countr_zero(rest));
      places = rest & (rest - 1);
      token = reinterpret_cast<const char*>(view) + begin;
      // Within one block: shorter than kMaxTokenLength.
      run = end - begin;
      length = run;
      offset = view_offset + begin;
      return;
    }
    s.places = places;
    ScanTokenSlowly(s);
    Take();
  }

  /// Takes the scanner's current token and state.
  void Take() {
    token = s.token;
    length = s.length;
    run = s.token_run;
    offset = s.token_offset;
    view = s.view;
    view_offset = s.view_offset;
    block = s.block;
    places = s.places;
  }

  bool AtEnd() const { return length == 0; }
  bool Is(char c) const { return length == 1 && token[0] == c; }
  bool StartsWithDigit() const { return length > 0 && token[0] >= '0' && token[0] <= '9'; }

  /// Passes over the current token; one that was cut is a place where the
  /// rewrite drops the rest.
  [[gnu::always_inline]] void Pass() {
    if (run > kMaxTokenLength) g.long_tokens.push_back(offset);
    Scan();
  }

  /// A sequence alternative: its references are the tokens before ":" that
  /// read as numbers. False when the file ends before the ":".
  [[gnu::always_inline]] bool Sequence() {
    AddAlternative(g, /*terminal=*/false);
    do {
      std::optional<int16_t> reference = ReadNumber(std::string_view(token, length));
      Pass();
      if (reference) AddReference(g, *reference);
      if (AtEnd()) return false;
    } while (!Is(':'));
    Pass();
    // The old min and max, which the rewrite replaces, then two further
    // tokens.
    if (!AtEnd()) g.bound_places.push_back(offset);
    Scan();
    Scan();
    Pass();
    Pass();
    return true;
  }

  /// A terminal alternative: the word, its two counts, three further tokens.
  [[gnu::always_inline]] void Terminal() {
    uint32_t alternative = AddAlternative(g, /*terminal=*/true);
    Pass();
    int16_t min = ReadNumber(std::string_view(token, length)).value_or(0);
    Pass();
    int16_t max = ReadNumber(std::string_view(token, length)).value_or(0);
    g.alternatives[alternative].min = min;
    g.alternatives[alternative].max = max;
    for (int i = 0; i < 4; ++i) Pass();
  }

  /// Reads the first token of the input, which begins at `at` in the file.
  void Start(uint64_t at) {
    StartScan(s, at);
    Take();
  }

  /// For a part: finds where its walk begins, the token behind the first
  /// "#" that begins before `end`. The part's first token is passed over
  /// unseen, since it may be the rest of one that began before the part.
  /// False when there is none.
  bool FindBeginning(uint64_t end) {
    if (AtEnd()) return false;
    do Scan();
    while (!AtEnd() && offset < end && !Is('#'));
    if (AtEnd() || offset >= end) return false;
    Scan();
    return !AtEnd();
  }

  /// At the top of a rule at or behind `check_at`: whether the walk has
  /// come to where the next part's began.
  std::optional<WalkStop> Check() {
    for (;;) {
      const int64_t start = parts->StartOf(next);
      if (start >= 0) {
        const uint64_t at = static_cast<uint64_t>(start);
        if (offset == at) {
          met = next;
          return WalkStop::kInStep;
        }
        if (offset < at) {
          check_at = at;
          return std::nullopt;
        }
        if (stop_out_of_step) return WalkStop::kOutOfStep;
      }
      // The part has no walk, or one that is not the file's: on to the
      // next.
      ++next;
      check_at = next < parts->count ? parts->entries[next].begin : UINT64_MAX;
      if (offset < check_at) return std::nullopt;
    }
  }

  /// Walks on from the top of a rule until the end of the input or one of
  /// the other stops.
  WalkStop Go() {
    for (;;) {
      if (offset >= check_at && !AtEnd()) {
        if (std::optional<WalkStop> stop = Check()) return *stop;
      }
      if (cancelled != nullptr && cancelled->load(std::memory_order_relaxed)) return WalkStop::kCancelled;
      // A "#" where a rule's number is expected is passed over, as the
      // rewrite copies it.
      if (Is('#')) Pass();
      if (AtEnd()) return WalkStop::kEnd;
      ++rule;
      StartRule(g);
      Pass();  // the rule's number
      Pass();  // its name
      do {
        if (AtEnd()) return WalkStop::kInsideRule;
        if (cancelled != nullptr && cancelled->load(std::memory_order_relaxed)) return WalkStop::kCancelled;
        if (StartsWithDigit()) {
          if (!Sequence()) return WalkStop::kInsideRule;
        } else {
          Terminal();
        }
      } while (!Is('#'));
      Pass();  // the "#"
    }
  }
};

}  // namespace syllables
