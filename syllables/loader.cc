#include "syllables/loader.h"

#include <algorithm>
#include <bit>

#include "syllables/messages.h"
#include "syllables/number.h"
#include "syllables/scanner.h"

namespace syllables {
namespace {

// The walk over the file, rule by rule and alternative by alternative. The
// rewrite relies on the places it records: the rest of the file is copied.
//
// The walk takes the tokens from the scanner's block itself and keeps the
// current one in its own members; as long as all of its member functions
// are inlined into Run, they stay in registers.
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
  bool Sequence() {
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
  void Terminal() {
    uint32_t alternative = AddAlternative(g, /*terminal=*/true);
    Pass();
    int16_t min = ReadNumber(std::string_view(token, length)).value_or(0);
    Pass();
    int16_t max = ReadNumber(std::string_view(token, length)).value_or(0);
    g.alternatives[alternative].min = min;
    g.alternatives[alternative].max = max;
    for (int i = 0; i < 4; ++i) Pass();
  }

  /// Reads the whole file; returns the position of the rule inside which
  /// it ended, or 0 when it ended after a rule.
  int Run() {
    StartScan(s);
    Take();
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
  const int rule = walk.Run();
  // The walk ends only where the input does.
  graph.text_size = ScanOffset(s);
  if (graph.references.size() > kMaxTableEntries) TablesFull();
  if (rule != 0) {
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
