// SPDX-License-Identifier: MIT
// The one walk of the grammar source's structure. It reads the source with
// the token reader and tells its caller, event by event, what each token is:
// a rule name, an item, a data token, a colon, the "#" that ends a rule, in
// the second pass's reading; and, for a caller that asks, the first pass's
// simpler reading of the same tokens beside it, where a rule is its first
// token and every token up to the next "#". umsetzen's two passes, the
// checks of grammatik and the grammar held in memory (source_grammar.h) are
// its callers.
//
// A caller is a handler class that derives from WalkEvents and hides the
// events it wants; the walk is a template over it, so that an event that a
// caller does not hide costs nothing, and the passes of umsetzen run as fast
// as a loop of their own would.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "common/reader.h"
#include "translator/source_grammar.h"
#include "translator/token_reader.h"

namespace translator {

/// Where a token stands in the second pass's reading.
enum class TokenRole : uint8_t {
  /// The first token of a rule.
  kRuleName,
  /// An item of an alternative, or the ":" or "#" that closes one.
  kItem,
  /// One of the five data tokens after a terminal.
  kWordData,
  /// One of the two data tokens after the ":" of a colon closing.
  kColonData,
  /// Read by the first pass's reading alone (WalkFirstPass), which tells no
  /// roles apart.
  kBody,
};

/// What an item is, by the first character of its token.
constexpr ItemKind ItemKindOf(char first) {
  switch (first) {
    case '(':
      return ItemKind::kCondition;
    case ':':
      return ItemKind::kCopied;
    case '_':
      return ItemKind::kTerminal;
    default:
      return ItemKind::kReference;
  }
}

/// The span of the token read last by `reader`: from its first byte to the
/// end of its run, also past the 130 characters it keeps.
inline SourceSpan SpanOfToken(const TokenReader& reader, const Token& token) {
  // The look-ahead holds the byte after the run, unless the file ended
  // with it.
  const uint64_t end = ReadOffset(reader) - (reader.look_ahead == common::kEndOfInput ? 0 : 1);
  return {token.offset, static_cast<uint32_t>(end - token.offset)};
}

/// The events of the walk, each doing nothing. A handler derives from it
/// and hides the ones it wants with members of the same name and form.
/// A handler that wants the first pass's reading beside the second pass's
/// (the FirstPass events in WalkSource) says so with a member type
/// `WithFirstPassView`; one that has no use for the spans, with a member
/// type `WithoutSpans` (its events then get empty spans, and the walk saves
/// their reckoning on every token).
struct WalkEvents {
  // The second pass's reading (WalkSource).

  /// The rule name of rule `rule` (from 1, past the rule table's size too),
  /// before its first item is read.
  void BeginRule(const Token& /*name*/, SourceSpan /*span*/, int /*rule*/) {}
  /// An alternative begins: `index` 0 for a rule's first. Before its first
  /// item.
  void BeginAlternative(int /*index*/) {}
  /// An item, the `position`-th (from 0) of its alternative. A terminal's
  /// data tokens follow as WordData.
  void Item(const Token& /*item*/, SourceSpan /*span*/, ItemKind /*kind*/, int /*position*/) {}
  /// The `index`-th (0..4) data token after a terminal.
  void WordData(const Token& /*data*/, SourceSpan /*span*/, int /*index*/) {}
  /// The ":" of a colon closing; `after_terminal` when a terminal closed the
  /// alternative already.
  void Colon(const Token& /*colon*/, SourceSpan /*span*/, bool /*after_terminal*/) {}
  /// The `index`-th (0..1) data token after the ":" of a colon closing.
  void ColonData(const Token& /*data*/, SourceSpan /*span*/, int /*index*/) {}
  /// The "#" that ends the rule.
  void EndRule(const Token& /*sharp*/, SourceSpan /*span*/) {}
  /// The file ended inside the rule named `name`; `has_item` false when it
  /// ended right after the name. The walk ends after it.
  void CutOff(const Token& /*name*/, SourceSpan /*span*/, bool /*has_item*/) {}
  /// The file ended at a rule boundary: `clean` when the end test said so;
  /// false when only separators or a comment were left (from `offset` on),
  /// which the end test does not take for an end. The walk ends after it.
  void EndOfSource(const TokenReader& /*reader*/, bool /*clean*/, uint64_t /*offset*/) {}
  /// Every token of the walk as it is read, with its place in the second
  /// pass's reading, after the FirstPass events and before the structure's
  /// event. `reader` holds the byte after the token in its look-ahead.
  void Read(const Token& /*token*/, SourceSpan /*span*/, TokenRole /*role*/, const TokenReader& /*reader*/) {}
  /// Asked at every rule boundary: true ends the walk there, without
  /// EndOfSource.
  bool Done() const { return false; }

  // The first pass's reading (WalkFirstPass, and WalkSource for a handler
  // with WithFirstPassView).

  /// The rule name of the first pass's rule `rule` (from 1).
  void FirstPassRuleName(const Token& /*name*/, SourceSpan /*span*/, int /*rule*/) {}
  /// A token of the body of a rule in the first pass's reading, the "#"
  /// that ends it included; `role` is its place in the second pass's
  /// reading, kBody when the walk reads the first pass's alone.
  void FirstPassBody(const Token& /*token*/, SourceSpan /*span*/, TokenRole /*role*/) {}
  /// WalkFirstPass asks before each token of a rule body: true when the
  /// handler has moved the reader over a token itself (it is then asked
  /// again); false when the next token is to be read. The first pass's
  /// fast skip answers here.
  bool PassOver(TokenReader& /*reader*/) { return false; }
};

/// The first pass's reading of the source that `reader` reads: every rule
/// as its first token and the tokens up to and including the next "#".
/// Ends at the end test's yes at a rule boundary, or where the file has no
/// token left.
template <class Handler>
void WalkFirstPass(TokenReader& reader, Handler& handler) {
  constexpr bool kSpans = !requires { typename Handler::WithoutSpans; };
  const auto span_of = [&](const Token& token) {
    if constexpr (kSpans) return SpanOfToken(reader, token);
    else return SourceSpan{};
  };
  Token name;
  Token token;
  int rule = 0;
  while (!AtEndOfSource(reader) && NextToken(reader, &name)) {
    handler.FirstPassRuleName(name, span_of(name), ++rule);
    do {
      while (handler.PassOver(reader)) {
      }
      if (!NextToken(reader, &token)) return;
      handler.FirstPassBody(token, span_of(token), TokenRole::kBody);
    } while (!token.Is('#'));
  }
}

namespace walk_internal {

// One walk of the second pass's reading.
template <class Handler>
class SourceWalk {
  static constexpr bool kFirstPassView = requires { typename Handler::WithFirstPassView; };
  static constexpr bool kSpans = !requires { typename Handler::WithoutSpans; };

 public:
  SourceWalk(TokenReader& reader, Handler& handler) : reader_(reader), handler_(handler) {}

  void Run() {
    for (;;) {
      if (handler_.Done()) return;
      if (AtEndOfSource(reader_)) return handler_.EndOfSource(reader_, true, ReadOffset(reader_));
      const uint64_t stop = ReadOffset(reader_);
      if (!Read(TokenRole::kRuleName)) return handler_.EndOfSource(reader_, false, stop);
      rule_name_ = token_;
      rule_span_ = span_;
      handler_.BeginRule(rule_name_, rule_span_, ++rule_);
      const bool has_item = Read(TokenRole::kItem);
      if (!has_item || !Alternatives()) return handler_.CutOff(rule_name_, rule_span_, has_item);
    }
  }

 private:
  // Reads the next token into token_ as one of `role`. False when the file
  // has none left.
  bool Read(TokenRole role) {
    if constexpr (kFirstPassView) {
      // The first pass stops where the file ends at one of its rule
      // boundaries.
      if (first_pass_at_name_ && !first_pass_ended_ && AtEndOfSource(reader_)) first_pass_ended_ = true;
    }
    if (!NextToken(reader_, &token_)) return false;
    if constexpr (kSpans) span_ = SpanOfToken(reader_, token_);
    if constexpr (kFirstPassView) {
      if (!first_pass_ended_) {
        if (first_pass_at_name_) {
          first_pass_at_name_ = false;
          handler_.FirstPassRuleName(token_, span_, ++first_pass_rule_);
        } else {
          handler_.FirstPassBody(token_, span_, role);
          if (token_.Is('#')) first_pass_at_name_ = true;
        }
      }
    }
    handler_.Read(token_, span_, role, reader_);
    return true;
  }

  // The alternatives of the current rule, whose first item was read last,
  // up to and including the "#" that ends the rule. False when the file
  // ends first.
  bool Alternatives() {
    for (int alternative = 0;; ++alternative) {
      handler_.BeginAlternative(alternative);
      bool terminal;
      int position = 0;
      do {
        const ItemKind kind = ItemKindOf(token_.text[0]);
        terminal = kind == ItemKind::kTerminal;
        handler_.Item(token_, span_, kind, position++);
        if (terminal) {
          for (int i = 0; i < 5; ++i) {
            if (!Read(TokenRole::kWordData)) return false;
            handler_.WordData(token_, span_, i);
          }
        }
        if (!Read(TokenRole::kItem)) return false;
      } while (!terminal && !token_.Is(':'));
      if (token_.Is(':')) {
        handler_.Colon(token_, span_, terminal);
        for (int i = 0; i < 2; ++i) {
          if (!Read(TokenRole::kColonData)) return false;
          handler_.ColonData(token_, span_, i);
        }
        if (!Read(TokenRole::kItem)) return false;
      }
      if (token_.Is('#')) {
        handler_.EndRule(token_, span_);
        return true;
      }
    }
  }

  TokenReader& reader_;
  Handler& handler_;
  // The token read last and its span.
  Token token_;
  SourceSpan span_;
  // The name of the rule being walked, its span and its number from 1.
  Token rule_name_;
  SourceSpan rule_span_;
  int rule_ = 0;
  // The first pass's reading beside it: whether its next token is a rule
  // name, whether it has ended, and its rules so far.
  bool first_pass_at_name_ = true;
  bool first_pass_ended_ = false;
  int first_pass_rule_ = 0;
};

}  // namespace walk_internal

/// The second pass's reading of the source that `reader` reads, with the
/// first pass's beside it when the handler asks for it (WalkEvents). Ends with
/// EndOfSource or CutOff, or where the handler is done.
template <class Handler>
void WalkSource(TokenReader& reader, Handler& handler) {
  walk_internal::SourceWalk<Handler>(reader, handler).Run();
}

namespace walk_internal {

// The member types by which a joined handler asks for what either of its
// two handlers asks for.
template <bool kFirstPassView, bool kSpans>
struct Wants {};
template <>
struct Wants<true, false> {
  using WithFirstPassView = void;
  using WithoutSpans = void;
};
template <>
struct Wants<false, false> {
  using WithoutSpans = void;
};
template <>
struct Wants<true, true> {
  using WithFirstPassView = void;
};

}  // namespace walk_internal

/// Two handlers walked as one by WalkSource: every event goes to `first`,
/// then to `second`, so that one reading of the source serves both. Either
/// one's wish for the first pass's view or for the spans holds for both
/// (the other gets the events it does not hide for nothing); the walk is
/// done when either one is. Not for WalkFirstPass, whose PassOver moves the
/// reader for one handler.
template <class First, class Second>
class BothHandlers
    : public walk_internal::Wants<requires { typename First::WithFirstPassView; } ||
                                      requires { typename Second::WithFirstPassView; },
                                  !requires { typename First::WithoutSpans; } ||
                                      !requires { typename Second::WithoutSpans; }> {
 public:
  /// Both must outlive the walk.
  BothHandlers(First& first, Second& second) : first_(first), second_(second) {}

  /// Each event of WalkEvents, to both.
  void BeginRule(const Token& name, SourceSpan span, int rule) {
    first_.BeginRule(name, span, rule);
    second_.BeginRule(name, span, rule);
  }
  void BeginAlternative(int index) {
    first_.BeginAlternative(index);
    second_.BeginAlternative(index);
  }
  void Item(const Token& item, SourceSpan span, ItemKind kind, int position) {
    first_.Item(item, span, kind, position);
    second_.Item(item, span, kind, position);
  }
  void WordData(const Token& data, SourceSpan span, int index) {
    first_.WordData(data, span, index);
    second_.WordData(data, span, index);
  }
  void Colon(const Token& colon, SourceSpan span, bool after_terminal) {
    first_.Colon(colon, span, after_terminal);
    second_.Colon(colon, span, after_terminal);
  }
  void ColonData(const Token& data, SourceSpan span, int index) {
    first_.ColonData(data, span, index);
    second_.ColonData(data, span, index);
  }
  void EndRule(const Token& sharp, SourceSpan span) {
    first_.EndRule(sharp, span);
    second_.EndRule(sharp, span);
  }
  void CutOff(const Token& name, SourceSpan span, bool has_item) {
    first_.CutOff(name, span, has_item);
    second_.CutOff(name, span, has_item);
  }
  void EndOfSource(const TokenReader& reader, bool clean, uint64_t offset) {
    first_.EndOfSource(reader, clean, offset);
    second_.EndOfSource(reader, clean, offset);
  }
  void Read(const Token& token, SourceSpan span, TokenRole role, const TokenReader& reader) {
    first_.Read(token, span, role, reader);
    second_.Read(token, span, role, reader);
  }
  bool Done() const { return first_.Done() || second_.Done(); }
  void FirstPassRuleName(const Token& name, SourceSpan span, int rule) {
    first_.FirstPassRuleName(name, span, rule);
    second_.FirstPassRuleName(name, span, rule);
  }
  void FirstPassBody(const Token& token, SourceSpan span, TokenRole role) {
    first_.FirstPassBody(token, span, role);
    second_.FirstPassBody(token, span, role);
  }

 private:
  First& first_;
  Second& second_;
};

}  // namespace translator
