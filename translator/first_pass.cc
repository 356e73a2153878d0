// SPDX-License-Identifier: MIT
#include "translator/first_pass.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "common/charset.h"
#include "translator/condition_check.h"
#include "translator/token_reader.h"
#include "translator/walk.h"

namespace translator {
namespace {

void ReportOverlongToken(const Token& token, common::Writer& console) {
  console.EndLine();
  console.Write("Fehler : ");
  console.EndLine();
  console.Write(token.view());
  console.EndLine();
  console.Write("ist zu lang\x07");
  console.EndLine();
  console.EndLine();
}

void ReportTableFull(const Token& name, common::Writer& console) {
  console.EndLine();
  console.Write("Fehler : mehr als 2000 Regeln; ab Regel ");
  console.Write(name.view());
  console.Write(" wird keine mehr gespeichert");
  console.EndLine();
}

// The skip stops at the bytes that the reader marks: "(" and "#", which
// matter where a token begins, and "{", which opens a comment.
static_assert(kReaderMarks.a == '{' && kReaderMarks.b == '(' && kReaderMarks.c == '#');

bool IsTokenByte(unsigned char c) { return common::IsTokenChar(c); }

// A run of more than 100 token characters either covers a whole word of
// the span's bits, or the top 37 bits of one word and the low 37 of the
// next: it cannot lie in two words with fewer in either.
constexpr int kRunBitsInEachWord = static_cast<int>(kLongestFineToken + 1 - 64);
static_assert(kRunBitsInEachWord == 37);
constexpr uint64_t kLowRunBits = (uint64_t{1} << kRunBitsInEachWord) - 1;

// A place in a run among the bytes from `from` to before `to` that may be
// longer than 100 characters, or null when every run there is shorter.
const unsigned char* MaybeLongRun(const TokenReader& r, const unsigned char* from, const unsigned char* to) {
  if (to == from) return nullptr;
  const uint64_t* const bits = r.token_bits.get();
  const unsigned char* const bytes = r.bytes.get();
  const size_t last = static_cast<size_t>(to - 1 - bytes) / 64;
  for (size_t w = static_cast<size_t>(from - bytes) / 64; w <= last; ++w) {
    if ((bits[w] >> (64 - kRunBitsInEachWord)) != kLowRunBits) continue;
    if (bits[w] == ~uint64_t{0} || (bits[w + 1] & kLowRunBits) == kLowRunBits) {
      const unsigned char* const at = bytes + w * 64 + 63;
      return at < to ? at : nullptr;
    }
  }
  return nullptr;
}

// Where the run of token characters that `at` is in or ends begins: `at`
// itself when the byte before it is a separator. `origin` follows a
// separator.
const unsigned char* RunStart(const unsigned char* at, const unsigned char* origin) {
  while (at > origin && IsTokenByte(at[-1])) --at;
  return at;
}

// Leaves the reader with the byte at `at` of the span in hand in the
// look-ahead.
void StopAt(TokenReader& r, const unsigned char* at) {
  r.look_ahead = *at;
  r.next = at + 1;
}

// Condition tokens that the check found free of unknown names, as their
// upper-cased bytes stand in the reader's span, each in a slot chosen by its
// first eight bytes there: the same bytes make the same token, which draws
// no message the next time either, so it is passed over without being read
// or checked again. Fixed in size; a slot keeps the last such token that
// chose it.
struct KnownConditions {
  static constexpr size_t kSlots = 64;
  struct Slot {
    /// The token's bytes in the span; 0 for a free slot.
    uint8_t length = 0;
    unsigned char text[kLongestFineToken];
  };
  std::array<Slot, kSlots> slots;
};
static_assert(kLongestFineToken <= UINT8_MAX);

// The slot for a token whose bytes begin at `at`, where eight bytes can be
// read (behind a short token they are the bytes after it).
KnownConditions::Slot& SlotFor(KnownConditions& known, const unsigned char* at) {
  uint64_t head;
  std::memcpy(&head, at, sizeof head);
  return known.slots[(head * 0x9E3779B97F4A7C15ull) >> 58];
}
static_assert(KnownConditions::kSlots == 64, "six bits of the hash of eight bytes choose the slot");
static_assert(kTokenRoomBehind >= sizeof(uint64_t));

// Passes over the token whose "(" is the look-ahead when its bytes and the
// separator behind them are those of a known condition. False, and nothing
// read, otherwise.
bool PassKnownCondition(TokenReader& r, KnownConditions& known) {
  const unsigned char* const at = r.next - 1;
  const KnownConditions::Slot& slot = SlotFor(known, at);
  const size_t length = slot.length;
  if (length == 0 || static_cast<size_t>(r.end - at) <= length || std::memcmp(at, slot.text, length) != 0 ||
      IsTokenByte(at[length]))
    return false;
  r.look_ahead = at[length];
  r.next = at + length + 1;
  return true;
}

// The condition check of a token that begins with "(", read last; a token
// that it finds free of unknown names is kept as known when it is a view of
// the span in hand.
void CheckConditionOnce(const Token& token, TokenReader& r, KnownConditions& known, common::Writer& console) {
  if (!CheckCondition(token.view(), console)) return;
  const auto* const at = reinterpret_cast<const unsigned char*>(token.text);
  if (token.length > kLongestFineToken || at < r.bytes.get() || at >= r.end) return;
  KnownConditions::Slot& slot = SlotFor(known, at);
  slot.length = static_cast<uint8_t>(token.length);
  std::memcpy(slot.text, at, token.length);
}

// The first pass, event by event of the walk's first-pass reading.
struct FirstPass : WalkEvents {
  using WithoutSpans = void;

  FirstPass(TokenReader& source, RuleTable& rules, common::Writer& console)
      : source(source), rules(rules), console(console) {}

  void FirstPassRuleName(const Token& name, SourceSpan, int) {
    StoreRuleName(name, rules, &table_full_reported, console);
  }
  bool PassOver(TokenReader& reader) {
    SkipUncheckedTokens(reader);
    return reader.look_ahead == '(' && PassKnownCondition(reader, *known);
  }
  void FirstPassBody(const Token& token, SourceSpan, TokenRole) {
    if (token.length > kLongestFineToken) ReportOverlongToken(token, console);
    if (token.text[0] == '(') CheckConditionOnce(token, source, *known, console);
  }

  TokenReader& source;
  RuleTable& rules;
  common::Writer& console;
  bool table_full_reported = false;
  std::unique_ptr<KnownConditions> known = std::make_unique<KnownConditions>();
};

}  // namespace

void StoreRuleName(const Token& name, RuleTable& rules, bool* table_full_reported,
                   common::Writer& console) {
  if (!AddRule(rules, name.view()) && !*table_full_reported) {
    ReportTableFull(name, console);
    *table_full_reported = true;
  }
}

void SkipUncheckedTokens(TokenReader& r) {
  if (r.look_ahead == common::kEndOfInput || r.look_ahead == '{') return;
  // The byte before `origin` is a separator, so a run of token characters
  // that begins at or after it is a whole token.
  const unsigned char* origin = r.next;
  for (;;) {
    const unsigned char* const mark = token_reader_internal::NextSet(r, r.marked_bits.get(), origin);
    // A run that may be too long is read by NextToken.
    if (const unsigned char* run = MaybeLongRun(r, origin, mark); run != nullptr)
      return StopAt(r, RunStart(run, origin));
    // A comment is left to NextToken; a token that begins with "(" or "#",
    // or holds one, is read.
    if (mark != r.end) {
      const bool comment = r.bytes[static_cast<size_t>(mark - r.bytes.get())] == '{';
      return StopAt(r, comment ? mark : RunStart(mark, origin));
    }
    // A run that goes on in the next span is read by NextToken.
    if (mark != origin && IsTokenByte(mark[-1]) && !r.input_taken) return StopAt(r, RunStart(mark - 1, origin));
    r.next = r.end;
    if (!token_reader_internal::NextReaderSpan(r)) {
      r.look_ahead = common::kEndOfInput;
      return;
    }
    // The span before ended in a separator.
    origin = r.bytes.get();
  }
}

void CollectRules(std::optional<common::Reader> file, common::Writer& console, RuleTable& rules,
                  size_t span_size) {
  if (!file) {
    console.Write("Diskfehler");
    console.EndLine();
    return;
  }
  // The pass reads few of the tokens, so it finds them by a search of the
  // span's bits rather than listing every one.
  TokenReader source = StartTokenReader(std::move(*file), span_size, TokenFinding::kSearched);
  ClearRules(rules);
  // The file may end where a token is needed: after the last "#" with a
  // comment or other separators, or inside a rule. This pass then simply
  // stops; the second pass reports a rule that the end of the file cuts off.
  FirstPass pass(source, rules, console);
  WalkFirstPass(source, pass);
  source.file.Close();
}

}  // namespace translator
