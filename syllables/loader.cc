#include "syllables/loader.h"

#include "syllables/messages.h"
#include "syllables/number.h"
#include "syllables/scanner.h"

namespace syllables {
namespace {

// The walk over the file, rule by rule and alternative by alternative. The
// rewrite relies on the places it records: the rest of the file is copied.
struct Walk {
  Scanner& s;
  RuleGraph& g;

  bool AtEnd() const { return s.length == 0; }
  bool Is(char c) const { return s.length == 1 && s.token[0] == c; }
  bool StartsWithDigit() const { return s.length > 0 && s.token[0] >= '0' && s.token[0] <= '9'; }

  /// Passes over the current token; one that was cut is a place where the
  /// rewrite drops the rest.
  void Pass() {
    if (s.token_run > kMaxTokenLength) g.places.push_back({s.token_offset, kLongToken});
    ScanToken(s);
  }

  /// A sequence alternative: its references are the tokens before ":" that
  /// read as numbers. False when the file ends before the ":".
  bool Sequence() {
    uint32_t alternative = AddAlternative(g, /*terminal=*/false);
    do {
      std::optional<int16_t> reference = ReadNumber(s.Token());
      Pass();
      if (reference) AddReference(g, *reference);
      if (AtEnd()) return false;
    } while (!Is(':'));
    Pass();
    // The old min and max, which the rewrite replaces, then two further
    // tokens.
    if (!AtEnd()) g.places.push_back({s.token_offset, alternative});
    ScanToken(s);
    ScanToken(s);
    Pass();
    Pass();
    return true;
  }

  /// A terminal alternative: the word, its two counts, three further tokens.
  void Terminal() {
    uint32_t alternative = AddAlternative(g, /*terminal=*/true);
    Pass();
    int16_t min = ReadNumber(s.Token()).value_or(0);
    Pass();
    int16_t max = ReadNumber(s.Token()).value_or(0);
    g.alternatives[alternative].min = min;
    g.alternatives[alternative].max = max;
    for (int i = 0; i < 4; ++i) Pass();
  }

  /// Reads the whole file; returns the position of the rule inside which
  /// it ended, or 0 when it ended after a rule.
  int Run() {
    StartScan(s);
    int rule = 0;
    for (;;) {
      // A "#" where a rule's number is expected is passed over, as the
      // rewrite copies it.
      if (Is('#')) Pass();
      if (AtEnd()) return rule == 0 ? 1 : 0;
      ++rule;
      StartRule(g);
      Pass();  // the rule's number
      Pass();  // its name
      do {
        if (AtEnd()) return rule;
        if (StartsWithDigit()) {
          if (!Sequence()) return rule;
        } else {
          Terminal();
        }
      } while (!Is('#'));
      Pass();  // the "#"
    }
  }
};

}  // namespace

RuleGraph ReadGrammar(common::Reader& input, common::Writer& console) {
  RuleGraph graph;
  Scanner s;
  s.input = &input;
  Walk walk{s, graph};
  if (int rule = walk.Run(); rule != 0) {
    console.Write(kUnexpectedEnd);
    console.WriteNumber(rule);
    console.EndLine();
  }
  return graph;
}

std::optional<RuleGraph> LoadGrammar(const std::string& base, common::FileSystem& fs,
                                     common::Writer& console) {
  const std::string grammar = base + ".GRA";
  const std::string backup = base + ".BAK";
  std::optional<common::Reader> input;
  if (fs.Rename(grammar, backup)) input = fs.OpenRead(backup);
  if (!input) {
    console.Write(kDiskError);
    console.EndLine();
    return std::nullopt;
  }
  RuleGraph graph = ReadGrammar(*input, console);
  input->Close();
  return graph;
}

}  // namespace syllables
