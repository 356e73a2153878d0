// SPDX-License-Identifier: MIT
#include "syllables/loader.h"

#include <optional>
#include <string>
#include <string_view>

#include "syllables/number.h"
#include "syllables/scanner.h"

namespace syllables {
namespace {

// The walk over the file; the scanner holds the current token.
struct Walk {
  Scanner s;
  RuleGraph& g;
  std::vector<WordPlace>* words;

  bool AtEnd() const { return s.length == 0; }
  bool Is(char c) const { return s.length == 1 && s.token[0] == c; }
  bool StartsWithDigit() const { return s.length > 0 && s.token[0] >= '0' && s.token[0] <= '9'; }
  std::optional<int16_t> Number() const { return ReadNumber(s.Token()); }

  /// Passes over the current token; one that was cut is a place where the
  /// rewrite drops the rest.
  void Pass() {
    if (s.run > kMaxTokenLength)
      g.splices.Add({s.offset + kMaxTokenLength, s.run - kMaxTokenLength, SpliceKind::kCut});
    ScanToken(s);
  }

  /// Passes over the current token, one of the old bounds, which the
  /// rewrite replaces whole by a computed one.
  void Replace(SpliceKind bound) {
    if (!AtEnd()) g.splices.Add({s.offset, s.run, bound});
    ScanToken(s);
  }

  /// Notes the current token, the number of the rule just started, when it
  /// is the first that does not read as the rule's position.
  void CheckNumber() {
    if (g.first_misnumbered.position != 0) return;
    const int position = RuleCount(g);
    const std::optional<int16_t> number = Number();
    if (!number || *number != static_cast<int16_t>(position))
      g.first_misnumbered = MisnumberedRule{position, std::string(s.Token())};
  }

  /// A sequence alternative: its references are the tokens before ":" that
  /// read as numbers. False when the file ends before the ":".
  bool Sequence() {
    AddAlternative(g, /*terminal=*/false);
    do {
      const std::optional<int16_t> reference = Number();
      Pass();
      if (reference) AddReference(g, *reference);
      if (AtEnd()) return false;
    } while (!Is(':'));
    Pass();
    // The old min and max, then two further tokens.
    Replace(SpliceKind::kMin);
    Replace(SpliceKind::kMax);
    Pass();
    Pass();
    return true;
  }

  /// A terminal alternative: the word, its two counts, three further tokens.
  void Terminal() {
    const uint32_t alternative = AddAlternative(g, /*terminal=*/true);
    if (words != nullptr) words->push_back({s.offset, static_cast<uint32_t>(s.length)});
    Pass();
    const int16_t min = Number().value_or(0);
    Pass();
    const int16_t max = Number().value_or(0);
    g.alternatives[alternative].min = min;
    g.alternatives[alternative].max = max;
    for (int i = 0; i < 4; ++i) Pass();
  }

  /// Walks the file from its first token; false when it ends inside a
  /// rule.
  bool Go() {
    for (;;) {
      // A "#" where a rule's number is expected is passed over, as the
      // rewrite copies it.
      if (Is('#')) Pass();
      if (AtEnd()) return true;
      StartRule(g);
      CheckNumber();
      Pass();  // the rule's number
      Pass();  // its name
      do {
        if (AtEnd()) return false;
        if (StartsWithDigit()) {
          if (!Sequence()) return false;
        } else {
          Terminal();
        }
      } while (!Is('#'));
      Pass();  // the "#"
    }
  }
};

}  // namespace

RuleGraph ReadGrammar(common::Reader& input, FindingSink& findings, std::vector<WordPlace>* words) {
  RuleGraph g;
  Walk walk{Scanner(), g, words};
  StartScan(walk.s, input.cursor());
  const bool whole = walk.Go();
  g.text_size = ScanOffset(walk.s);
  if (!whole || RuleCount(g) == 0) findings.Take(Finding(FindingKind::kUnexpectedEnd, whole ? 1 : RuleCount(g)));
  return g;
}

RuleGraph ReadGrammar(common::Reader& input, common::Writer& console) {
  ConsoleFindings findings(console);
  return ReadGrammar(input, findings);
}

}  // namespace syllables
