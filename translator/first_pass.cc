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
#include "translator/kinds.h"
#include "translator/token_reader.h"
#include "translator/walk.h"

namespace translator {
namespace {

common::Span SpanOf(const Token& token) { return {token.offset, static_cast<uint32_t>(token.length)}; }

// What the skip over a rule body looks for in a byte: a separator, and a
// byte to stop at ("(" and "#", which matter where a token begins, and
// "{", which opens a comment).
constexpr uint8_t kSeparatorFlag = 1;
constexpr uint8_t kStopFlag = 2;
constexpr std::array<uint8_t, 256> kBodyBytes = [] {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c)
    if (!common::IsTokenChar(static_cast<unsigned char>(c))) t[c] = kSeparatorFlag;
  for (unsigned char c : {'(', '#', '{'}) t[c] |= kStopFlag;
  return t;
}();

// The skip looks at blocks of this many bytes at a time.
constexpr size_t kBlock = 8;
// A run of more than 100 token characters holds this many whole blocks one
// after the other, wherever it begins; a shorter run may hold as many.
constexpr int kBlocksOfALongRun = static_cast<int>((kLongestFineToken + 1 - (kBlock - 1)) / kBlock);
static_assert((kBlocksOfALongRun - 1) * kBlock + 2 * (kBlock - 1) <= kLongestFineToken,
              "a run that holds fewer whole blocks is never too long");

bool IsTokenByte(unsigned char c) { return (kBodyBytes[c] & kSeparatorFlag) == 0; }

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
  r.file.cursor().next = at + 1;
}

// Condition tokens that the check found free of unknown names, as their
// bytes stand in the source, each in a slot chosen by its first eight bytes
// there: the same bytes make the same token, which draws no message the next
// time either, so it is passed over without being read or checked again.
// Fixed in size; a slot keeps the last such token that chose it.
struct KnownConditions {
  static constexpr size_t kSlots = 64;
  struct Slot {
    /// The token's bytes in the source; 0 for a free slot.
    uint8_t length = 0;
    unsigned char text[kLongestFineToken];
  };
  std::array<Slot, kSlots> slots;
};
static_assert(kLongestFineToken <= UINT8_MAX);

// The bytes that choose a slot.
constexpr size_t kSlotChoosingBytes = 8;

// The slot for a token whose bytes begin at `at`, where the eight bytes that
// choose it can be read (behind a short token they are the bytes after it).
KnownConditions::Slot& SlotFor(KnownConditions& known, const unsigned char* at) {
  uint64_t head;
  std::memcpy(&head, at, sizeof head);
  return known.slots[(head * 0x9E3779B97F4A7C15ull) >> 58];
}
static_assert(KnownConditions::kSlots == 64 && kSlotChoosingBytes == sizeof(uint64_t),
              "six bits of the hash of eight bytes choose the slot");

// Passes over the token whose "(" is the look-ahead when its bytes and the
// separator behind them lie in the span in hand and are those of a known
// condition. False, and nothing read, otherwise.
bool PassKnownCondition(TokenReader& r, KnownConditions& known) {
  common::Cursor& c = r.file.cursor();
  if (c.next == c.span) return false;
  const unsigned char* const at = c.next - 1;
  if (*at != '(' || static_cast<size_t>(c.end - at) < kSlotChoosingBytes) return false;
  const KnownConditions::Slot& slot = SlotFor(known, at);
  const size_t length = slot.length;
  if (length == 0 || static_cast<size_t>(c.end - at) <= length || std::memcmp(at, slot.text, length) != 0 ||
      IsTokenByte(at[length]))
    return false;
  r.look_ahead = at[length];
  c.next = at + length + 1;
  return true;
}

// The condition check of a token that begins with "(", read last; a token
// that it finds free of unknown names is kept as known when its bytes lie in
// the span in hand.
void CheckConditionOnce(const Token& token, TokenReader& r, KnownConditions& known, common::DiagnosticSink& report) {
  if (!CheckCondition(token.view(), report)) return;
  const common::Cursor& c = r.file.cursor();
  if (token.length > kLongestFineToken || token.offset < c.span_offset) return;
  const unsigned char* const at = c.span + (token.offset - c.span_offset);
  if (static_cast<size_t>(c.end - at) < kSlotChoosingBytes) return;
  KnownConditions::Slot& slot = SlotFor(known, at);
  slot.length = static_cast<uint8_t>(token.length);
  std::memcpy(slot.text, at, token.length);
}

// The first pass, event by event of the walk's first-pass reading.
struct FirstPass : WalkEvents {
  using WithoutSpans = void;

  FirstPass(TokenReader& source, RuleTable& rules, common::DiagnosticSink& report)
      : source(source), rules(rules), report(report) {}

  void FirstPassRuleName(const Token& name, SourceSpan, int) {
    StoreRuleName(name, rules, &table_full_reported, report);
  }
  bool PassOver(TokenReader& reader) {
    SkipUncheckedTokens(reader);
    return reader.look_ahead == '(' && PassKnownCondition(reader, *known);
  }
  void FirstPassBody(const Token& token, SourceSpan, TokenRole) {
    if (token.length > kLongestFineToken) Report(report, Kind::kOverlongToken, SpanOf(token), {std::string(token.view())});
    if (token.text[0] == '(') CheckConditionOnce(token, source, *known, report);
  }

  TokenReader& source;
  RuleTable& rules;
  common::DiagnosticSink& report;
  bool table_full_reported = false;
  std::unique_ptr<KnownConditions> known = std::make_unique<KnownConditions>();
};

}  // namespace

void StoreRuleName(const Token& name, RuleTable& rules, bool* table_full_reported,
                   common::DiagnosticSink& report) {
  if (!AddRule(rules, name.view()) && !*table_full_reported) {
    Report(report, Kind::kTableFull, SpanOf(name), {std::string(name.view())});
    *table_full_reported = true;
  }
}

void SkipUncheckedTokens(TokenReader& r) {
  if (r.look_ahead == common::kEndOfInput || r.look_ahead == '{') return;
  // The byte before `origin` is a separator, so a run of token characters
  // that begins at or after it is a whole token.
  common::Cursor& cursor = r.file.cursor();
  const unsigned char* origin = cursor.next;
  const unsigned char* p = origin;
  for (;;) {
    const unsigned char* const end = cursor.end;
    // Whole blocks without a byte to stop at, as long as no run of token
    // characters may be too long.
    int clean_blocks = 0;
    while (static_cast<size_t>(end - p) >= kBlock) {
      const unsigned flags = kBodyBytes[p[0]] | kBodyBytes[p[1]] | kBodyBytes[p[2]] |
                             kBodyBytes[p[3]] | kBodyBytes[p[4]] | kBodyBytes[p[5]] |
                             kBodyBytes[p[6]] | kBodyBytes[p[7]];
      if ((flags & kStopFlag) != 0) break;
      clean_blocks = (flags & kSeparatorFlag) != 0 ? 0 : clean_blocks + 1;
      // The run may be too long: NextToken reads it.
      if (clean_blocks == kBlocksOfALongRun) return StopAt(r, RunStart(p, origin));
      p += kBlock;
    }
    // A block with a byte to stop at, or the last bytes of the span: the
    // runs that end here are short, since fewer whole blocks came before.
    for (; p != end; ++p) {
      const unsigned char c = *p;
      if ((kBodyBytes[c] & kStopFlag) == 0) continue;
      // A comment is left to NextToken; a token that begins with "(" or
      // "#", or holds one, is read.
      return StopAt(r, c == '{' ? p : RunStart(p, origin));
    }
    // A run that goes on in the next span is read by NextToken.
    if (p != origin && IsTokenByte(p[-1])) return StopAt(r, RunStart(p, origin));
    cursor.next = end;
    const int c = token_reader_internal::ReadByteAfterSpan(cursor);
    if (c == common::kEndOfInput) {
      r.look_ahead = c;
      return;
    }
    // The span before ended in a separator.
    origin = p = cursor.next - 1;
  }
}

void CollectRules(std::optional<common::Reader> file, common::DiagnosticSink& report, RuleTable& rules) {
  if (!file) return Report(report, Kind::kNoSource, {});
  TokenReader source = StartTokenReader(std::move(*file));
  ClearRules(rules);
  // The file may end where a token is needed: after the last "#" with a
  // comment or other separators, or inside a rule. This pass then simply
  // stops; the second pass reports a rule that the end of the file cuts off.
  FirstPass pass(source, rules, report);
  WalkFirstPass(source, pass);
  source.file.Close();
}

}  // namespace translator
