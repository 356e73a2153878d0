// SPDX-License-Identifier: MIT
#include "grammatik/beispiel.h"

#include <getopt.h>
#include <sys/random.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "common/base_name.h"
#include "common/console.h"
#include "common/printable.h"
#include "grammatik/coverage.h"
#include "grammatik/data_files.h"
#include "grammatik/derivation_counts.h"
#include "grammatik/grammar_facts.h"
#include "grammatik/locator.h"
#include "grammatik/pcg32.h"
#include "grammatik/pruefen.h"
#include "grammatik/report.h"
#include "grammatik/rule_bounds.h"
#include "grammatik/rule_lookup.h"
#include "grammatik/sampler.h"
#include "grammatik/sentence_grammar.h"
#include "grammatik/word_classes.h"
#include "translator/driver.h"
#include "translator/source_grammar.h"

namespace grammatik {
namespace {

// Draws sentences from a checked grammar and writes each with its syllable count, as a text line
// or a JSON object. RunBeispiel reads the options, runs the check, loads the source and the word
// classes and builds one SentenceGrammar from both. It then takes one of three ways: sentences
// that cover the alternatives, free draws, or draws limited to a range of syllables. Each way
// hands its derivations to Run::Write, which walks them with a visitor to show rules and words.
// Sentences go to standard output; warnings, errors and a seed chosen here go to standard error.
constexpr char kCommand[] = "grammatik beispiel";
/// The most syllables that --silben takes: the counts of every rule for
/// each number up to it are held in memory.
constexpr int kMaxSyllables = 1000;
/// The most sentences that -n takes.
constexpr uint64_t kMaxSentences = 100000000;
/// What a sentence cut at the depth limit ends with (code page 437).
constexpr std::string_view kCut = " (gek\x81rzt)";

void WriteHelp(common::Writer& out) {
  out.Write(
      "Aufruf: grammatik beispiel [OPTIONEN] NAME\n"
      "\n"
      "Zeigt Saetze, die NAME.BGR bildet: prueft NAME.BGR wie grammatik pruefen\n"
      "und hoert bei einem Fehler auf, dann zieht es Ableitungen von SATZ und\n"
      "schreibt je Satz eine Zeile: die Woerter, ein Tabulator, die Silbenzahl.\n"
      "Schreibt keine Datei.\n"
      "\n"
      "Optionen:\n"
      "  -n N                   N Saetze (Voreinstellung 5)\n"
      "  --silben K, --silben K-L\n"
      "                         nur Saetze mit K (bis L) Silben, jede Ableitung\n"
      "                         gleich wahrscheinlich\n"
      "  --regel NAME           von der Regel NAME statt von SATZ aus\n"
      "  --seed S               Startwert des Zufalls (PCG32); sonst zufaellig,\n"
      "                         auf der Standardfehlerausgabe genannt\n"
      "  --baum                 jeden Satz mit seiner Ableitung\n"
      "  --abdeckung            Saetze, bis jede Alternative genommen ist\n"
      "                         (nicht mit --silben)\n"
      "  --format=text|json     Saetze als Zeilen oder als JSON-Objekte\n"
      "  --wortklassen=KLASSEN  diese Wortklassen statt der installierten\n"
      "  -Wno-KATEGORIE, -Werror  die Meldungen der Pruefung (siehe pruefen)\n"
      "  -h, --help             diese Hilfe\n"
      "\n"
      "Ende: 0 mit Saetzen, 1 bei einem Fehler der Pruefung oder wenn die\n"
      "Grammatik keinen Satz wie verlangt bildet, 2 bei falschem Aufruf oder\n"
      "wenn eine Datei nicht gelesen werden kann.\n");
}

/// A decimal number of at most `digits` digits.
std::optional<uint64_t> Digits(std::string_view text, size_t digits) {
  // The limit on digits keeps the sum below from overflowing: the longest input a caller here
  // admits is 19 digits, and 9999999999999999999 is still below 2^64. An empty text, a sign or a
  // blank gives nullopt, never 0.
  if (text.empty() || text.size() > digits) return std::nullopt;
  uint64_t value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(ch - '0');
  }
  return value;
}

/// What the run writes its findings with.
struct Run {
  // The three references are borrowed from RunBeispiel, whose locals must outlive this object.
  Context& c;
  const SentenceGrammar& g;
  LineLocator& locator;
  std::string source_name;
  bool json = false;

  /// Code page 437 text for standard output, converted for a UTF-8
  /// terminal.
  std::string ForOut(std::string_view text) const {
    // The two streams have a flag each, since one may be a terminal while the other is redirected.
    // Text for standard output must come through here and text for standard error through ForErr,
    // or umlauts come out wrong on one of them.
    return c.out_utf8 ? common::Cp437ToUtf8(text) : std::string(text);
  }
  std::string ForErr(std::string_view text) const {
    return c.err_utf8 ? common::Cp437ToUtf8(text) : std::string(text);
  }

  /// FILE:LINE:COL of an alternative or a word: in the source, or in the
  /// word-class file.
  struct Place {
    std::string file;
    uint64_t line = 1;
    uint64_t column = 1;
    // Kept beside line and column because the JSON output also gives the byte offset and the
    // length.
    translator::SourceSpan span;
  };
  Place PlaceOf(uint32_t alternative, const translator::SourceSpan& span) const {
    Place place;
    place.span = span;
    if (g.IsSourceAlternative(alternative)) {
      const LineColumn at = locator.Find(span.offset);
      place = {source_name, at.line, at.column, span};
      return place;
    }
    place.file = g.classes().file_name;
    const std::string_view text = g.classes().text;
    for (uint64_t i = 0; i < span.offset && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++place.line;
        place.column = 1;
      } else {
        ++place.column;
      }
    }
    return place;
  }
  std::string Where(const Place& p) const {
    return p.file + ":" + std::to_string(p.line) + ":" + std::to_string(p.column);
  }
  /// The span of an alternative: its own in the source, its word's in the
  /// word-class file.
  translator::SourceSpan AlternativeSpan(uint32_t alternative) const {
    if (g.IsSourceAlternative(alternative)) return g.grammar().alternatives[alternative].span;
    // For a word class the node number is the index of the class, and the item of the
    // alternative's first factor is the index of the word in it. This needs at least one factor in
    // every such alternative.
    return g.classes().rules[static_cast<size_t>(g.NodeOf(alternative))][g.factor(g.FirstFactor(alternative)).item].span;
  }
  /// The conditions an alternative carries, as written.
  std::vector<std::string_view> Conditions(uint32_t alternative) const {
    std::vector<std::string_view> out;
    if (!g.IsSourceAlternative(alternative)) return out;
    const translator::SourceAlternative& a = g.grammar().alternatives[alternative];
    // The items of an alternative stand side by side in the grammar's one item list, so a start
    // and a count select them. Word-class alternatives have no items there and returned an empty
    // list above.
    for (uint32_t i = a.first_item; i < a.first_item + a.item_count; ++i)
      if (g.grammar().items[i].kind == translator::ItemKind::kCondition)
        out.push_back(SpanText(g.source(), g.grammar().items[i].span));
    return out;
  }
  translator::SourceSpan WordSpan(uint32_t alternative, const Factor& word) const {
    // A source alternative may hold more than the word, so the word's own item gives the place. In
    // a word class the alternative is the word, and both spans are the same.
    if (g.IsSourceAlternative(alternative)) return g.grammar().items[word.item].span;
    return AlternativeSpan(alternative);
  }

  void WriteText(int32_t root, const Derivation& d, bool tree) {
    const Sentence sentence = SentenceOf(g, root, d);
    c.out.WriteVerbatim(ForOut(sentence.words));
    c.out.Write("\t");
    c.out.WriteNumber(sentence.syllables);
    // The mark comes after the number, so a reader that splits at the tab finds the words
    // unchanged before it. It is code page 437 text and needs the conversion like the words.
    if (d.cut) c.out.WriteVerbatim(ForOut(kCut));
    c.out.Write("\n");
    if (!tree) return;
    struct Tree : DerivationVisitor {
      Run& run;
      explicit Tree(Run& r) : run(r) {}
      void Indent(int depth) {
        // Runs once even at depth 0, so every tree line is indented by at least two blanks and
        // only sentence lines begin at the left edge. Depth 2 gives six blanks.
        for (int i = 0; i <= depth; ++i) run.c.out.Write("  ");
      }
      void Enter(int32_t node, uint32_t alternative, int depth) override {
        Indent(depth);
        std::string line(run.g.RuleName(node));
        line += " ";
        line += run.Where(run.PlaceOf(alternative, run.AlternativeSpan(alternative)));
        for (std::string_view condition : run.Conditions(alternative)) {
          line += " ";
          line += condition;
        }
        run.c.out.WriteVerbatim(run.ForOut(line));
        run.c.out.Write("\n");
      }
      void Word(uint32_t alternative, const Factor& word, int count, int depth) override {
        Indent(depth);
        run.c.out.WriteVerbatim(run.ForOut(run.g.WordText(alternative, word)));
        run.c.out.Write(" ");
        run.c.out.WriteNumber(count);
        run.c.out.Write("\n");
      }
    } visitor(*this);
    WalkDerivation(g, root, d, visitor);
  }

  nlohmann::json PlaceJson(const Place& p) const {
    // Each inner pair begins with a string, which makes nlohmann::json build an object from the
    // list and not an array of arrays.
    return {{"file", p.file}, {"line", p.line}, {"column", p.column}, {"offset", p.span.offset},
            {"length", p.span.length}};
  }
  void WriteJson(int32_t root, const Derivation& d) {
    struct Build : DerivationVisitor {
      Run& run;
      // The stack of rules entered and not yet left, innermost last. Enter pushes, Word adds to
      // the top, and Leave moves the top into the children of the one below. With SATZ and a rule
      // A under it, the first Leave puts A into SATZ and the second finds the stack empty and
      // keeps SATZ as the root. A word before the first Enter would read the top of an empty
      // stack.
      std::vector<nlohmann::json> open;
      nlohmann::json words = nlohmann::json::array();
      int64_t syllables = 0;
      nlohmann::json root;
      explicit Build(Run& r) : run(r) {}
      void Enter(int32_t node, uint32_t alternative, int) override {
        nlohmann::json n;
        n["rule"] = common::Cp437ToUtf8(run.g.RuleName(node));
        n["alternative"] = run.PlaceJson(run.PlaceOf(alternative, run.AlternativeSpan(alternative)));
        nlohmann::json conditions = nlohmann::json::array();
        for (std::string_view condition : run.Conditions(alternative)) conditions.push_back(common::Cp437ToUtf8(condition));
        n["conditions"] = std::move(conditions);
        n["children"] = nlohmann::json::array();
        open.push_back(std::move(n));
      }
      void Word(uint32_t alternative, const Factor& word, int count, int) override {
        const std::string text = common::Cp437ToUtf8(run.g.WordText(alternative, word));
        // Every word is stored twice: here in the flat list of the sentence, and below as a child
        // of its rule with its place and count.
        words.push_back(text);
        syllables += count;
        nlohmann::json w = run.PlaceJson(run.PlaceOf(alternative, run.WordSpan(alternative, word)));
        w["word"] = text;
        w["syllables"] = count;
        open.back()["children"].push_back(std::move(w));
      }
      void Leave(int) override {
        nlohmann::json done = std::move(open.back());
        open.pop_back();
        if (open.empty()) {
          root = std::move(done);
        } else {
          open.back()["children"].push_back(std::move(done));
        }
      }
    } build(*this);
    WalkDerivation(g, root, d, build);
    nlohmann::json object;
    object["words"] = std::move(build.words);
    object["syllables"] = build.syllables;
    object["cut"] = d.cut;
    object["derivation"] = std::move(build.root);
    // An indent of -1 keeps the object on one line, so the output can be read line by line. The
    // replace handler puts U+FFFD for bytes that are not valid UTF-8, where the default would
    // throw, for instance over an odd file name.
    c.out.Write(object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    c.out.Write("\n");
  }

  void Write(int32_t root, const Derivation& d, bool tree) {
    // JSON carries the derivation in every object, so `tree` matters for text alone.
    if (json) {
      WriteJson(root, d);
    } else {
      WriteText(root, d, tree);
    }
  }

  /// An untaken alternative of the coverage.
  void WriteUntaken(uint32_t alternative, Untaken why) {
    const std::string rule(g.RuleName(g.NodeOf(alternative)));
    const Place place = PlaceOf(alternative, AlternativeSpan(alternative));
    const std::string reason = why == Untaken::kUnreachable ? "unerreichbar" : "keine endliche Ableitung";
    if (json) {
      nlohmann::json object;
      object["untaken"] = PlaceJson(place);
      object["rule"] = common::Cp437ToUtf8(rule);
      object["reason"] = reason;
      c.out.Write(object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
      c.out.Write("\n");
      return;
    }
    c.out.WriteVerbatim(Where(place));
    c.out.Write(": ");
    c.out.WriteVerbatim(ForOut(rule));
    c.out.Write(": ");
    c.out.Write(reason);
    c.out.Write("\n");
  }
};

/// A seed from the system's random source.
uint64_t FreshSeed() {
  uint64_t seed = 0;
  // A failed or short read falls back to the clock in seconds; two such runs within the same
  // second then start from the same seed.
  if (getrandom(&seed, sizeof seed, 0) != static_cast<ssize_t>(sizeof seed)) seed = static_cast<uint64_t>(time(nullptr));
  return seed;
}

}  // namespace

int RunBeispiel(Context& c, std::vector<std::string>& args) {
  static const option kOptions[] = {
      {"help", no_argument, nullptr, 'h'},
      {"silben", required_argument, nullptr, 's'},
      {"regel", required_argument, nullptr, 'r'},
      {"seed", required_argument, nullptr, 'S'},
      {"baum", no_argument, nullptr, 'b'},
      {"abdeckung", no_argument, nullptr, 'a'},
      {"format", required_argument, nullptr, 'f'},
      {"wortklassen", required_argument, nullptr, 'k'},
      {nullptr, 0, nullptr, 0},
  };
  ReportOptions options;
  // The check reports on standard error, so its flag counts here and not the one of standard
  // output.
  options.utf8 = c.err_utf8;
  uint64_t sentences = 5;
  std::optional<std::pair<int, int>> syllables;
  std::optional<std::string> rule_name;
  std::optional<uint64_t> seed;
  bool tree = false;
  bool coverage = false;
  std::string classes_path;
  // The callback gives nullopt to go on with the next option, or an exit status that ends the
  // command. Long options return letters that the short string "hn:W:" does not list, so -s or -S
  // are not accepted as short forms; 's' is --silben and 'S' is --seed.
  const std::optional<int> stop = ReadOptions(c, kCommand, args, "hn:W:", kOptions, [&](int opt, const char* arg) -> std::optional<int> {
    switch (opt) {
      case 'h':
        WriteHelp(c.out);
        return kExitClean;
      case 'n': {
        // Nine digits are needed for 100000000 itself; larger nine-digit numbers such as 999999999
        // pass Digits and fail at the limit. 0 is allowed and writes no sentence.
        const std::optional<uint64_t> n = Digits(arg, 9);
        if (!n || *n > kMaxSentences)
          return UsageError(c, kCommand, "-n braucht eine Zahl von 0 bis 100000000, nicht " + std::string(arg));
        sentences = *n;
        return std::nullopt;
      }
      case 's': {
        const std::string_view value = arg;
        const size_t dash = value.find('-');
        // Without a dash, `substr` takes the whole value and the upper end copies the lower: "5"
        // means 5 to 5, "4-7" means 4 to 7. "-5" and "5-" leave one side empty and are refused,
        // and so is "4-7-9", since "7-9" is no number.
        const std::optional<uint64_t> low = Digits(value.substr(0, dash), 4);
        const std::optional<uint64_t> high = dash == std::string_view::npos ? low : Digits(value.substr(dash + 1), 4);
        if (!low || !high || *low > *high || *high > kMaxSyllables)
          return UsageError(c, kCommand, "--silben braucht K oder K-L mit 0 <= K <= L <= 1000, nicht " + std::string(value));
        syllables = std::pair<int, int>(static_cast<int>(*low), static_cast<int>(*high));
        return std::nullopt;
      }
      case 'r':
        rule_name = arg;
        return std::nullopt;
      case 'S': {
        // 19 digits are enough for every seed this command prints, as those are below 2^63, and
        // each number of that length fits in 64 bits.
        const std::optional<uint64_t> s = Digits(arg, 19);
        if (!s) return UsageError(c, kCommand, "--seed braucht eine Zahl, nicht " + std::string(arg));
        seed = *s;
        return std::nullopt;
      }
      case 'b':
        tree = true;
        return std::nullopt;
      case 'a':
        coverage = true;
        return std::nullopt;
      case 'W':
      case 'f': {
        int status = kExitClean;
        if (!TakeCheckOption(c, kCommand, opt, arg, options, status)) return status;
        return std::nullopt;
      }
      default:  // 'k'
        classes_path = arg;
        return std::nullopt;
    }
  });
  if (stop) return *stop;
  const std::optional<std::string> named = SourceBaseOf(c, kCommand, args);
  if (!named) return kExitTrouble;
  const std::string& base = *named;
  // Tested once all options are read, so the order in which they were given does not matter.
  if (coverage && syllables) return UsageError(c, kCommand, "--abdeckung geht nicht mit --silben");
  if (classes_path.empty()) classes_path = FindDataFile(c.fs, c.program_path, kWordClassesFile);

  // The check first.
  const int checked = CheckSource(c, kCommand, base, options);
  // Brings out the findings of the check before anything that follows, above all before the
  // sentences on the other stream.
  c.err.Flush();
  // Trouble ends the run with no further message here, while any other result but a clean one
  // becomes status 1 with a closing line. The two must stay apart, since callers tell them by the
  // status.
  if (checked == kExitTrouble) return kExitTrouble;
  if (checked != kExitClean) return CommandError(c, kCommand, base + ".BGR hat Fehler; kein Satz", kExitFaults);
  std::string path;
  std::optional<common::Reader> file = OpenSource(c, kCommand, base, path);
  if (!file) return kExitTrouble;
  std::string trouble;
  const std::optional<WordClasses> classes = LoadWordClasses(c.fs, classes_path, &trouble);
  if (!classes) return CommandError(c, kCommand, trouble, kExitTrouble);

  // Spans in the grammar are byte offsets into this text, so both have to come from the same
  // reading of the file.
  const std::string source = ReadWhole(*file);
  const translator::SourceGrammar grammar = translator::ReadSourceGrammar(source);
  const SentenceGrammar g(grammar, source, *classes);
  int32_t root = g.start();
  if (rule_name) {
    const std::optional<int> k = NamedRule(c, kCommand, source, grammar, *rule_name, base + ".BGR");
    if (!k) return kExitTrouble;
    // Nodes begin with the word classes, and the source rules follow. NamedRule counts from 1, so
    // rule 1 is node kClassCount, and the 1 is taken off again.
    root = SentenceGrammar::kClassCount + *k - 1;
  }
  // Prints the message and gives status 1. Most callers return its result at once; those that
  // print details after the message drop it and return the status themselves.
  const auto fault = [&](const std::string& what) { return CommandError(c, kCommand, what, kExitFaults); };
  // Has to come before `root` is used as an index; a negative start means that the source has no
  // rule.
  if (root < 0) return fault(base + ".BGR hat keine Regel");

  LineLocator locator(*file);
  // Filled by position, so the order of the fields in Run must stay as it is here.
  Run run{c, g, locator, path, options.format == Format::kJson};
  const std::string root_name = run.ForErr(g.RuleName(root));
  // Worked out from `root`, so with --regel a rule counts as reachable only if it can be reached
  // from the named one.
  const GrammarFacts facts = FactsOf(g, root);

  // Words that can never be drawn, in the rules a sentence can reach.
  for (uint32_t a = 0; a < grammar.alternatives.size(); ++a) {
    if (facts.reachable[static_cast<size_t>(g.NodeOf(a))] == 0) continue;
    for (uint32_t i = g.FirstFactor(a); i < g.EndFactor(a); ++i) {
      const Factor& f = g.factor(i);
      // A word with 3 as its least and 2 as its greatest count has an empty range and can never be
      // chosen. This is only a warning: the run goes on and its exit status does not change.
      if (f.node != kWord || !RangeOf(f).empty()) continue;
      c.err.WriteVerbatim(run.Where(run.PlaceOf(a, run.WordSpan(a, f))));
      c.err.Write(": Warnung: das Wort ");
      c.err.WriteVerbatim(run.ForErr(g.WordText(a, f)));
      c.err.Write(" hat mehr kleinste als groesste Silben und wird nie gezogen\n");
    }
  }

  if (coverage) {
    if (facts.height[static_cast<size_t>(root)] == kNoDerivation)
      return fault(root_name + " hat keine endliche Ableitung");
    const Coverage cover = CoverAlternatives(g, facts, root);
    for (const Derivation& d : cover.sentences) run.Write(root, d, tree);
    // Alternatives that no sentence can take are listed after the sentences on the same stream,
    // and the status stays 0.
    for (const auto& [alternative, why] : cover.untaken) run.WriteUntaken(alternative, why);
    file->Close();
    return kExitClean;
  }

  // A seed given by the user is not echoed. One chosen here is printed in the form of the option,
  // so that the run can be repeated.
  if (!seed) {
    // Below 2^63, so that it is written and read back as it is.
    seed = FreshSeed() >> 1;
    c.err.Write(kCommand);
    c.err.Write(": --seed ");
    c.err.WriteNumber(static_cast<int64_t>(*seed));
    c.err.Write("\n");
    c.err.Flush();
  }
  // All sentences of a run draw from this one generator in turn. An additional draw anywhere would
  // change every later sentence for a given seed.
  Pcg32 random(*seed);

  if (!syllables) {
    if (facts.height[static_cast<size_t>(root)] == kNoDerivation)
      return fault(root_name + " hat keine endliche Ableitung");
    for (uint64_t i = 0; i < sentences; ++i) run.Write(root, DrawAlternatives(g, facts, root, random), tree);
    file->Close();
    return kExitClean;
  }

  // Must come before the counting. If a rule can reach itself while the rest adds 0 syllables,
  // each further turn gives a new derivation with the same number of syllables, so no finite count
  // exists.
  const ZeroCycle cycle = FindZeroCycle(g, facts);
  if (!cycle.alternatives.empty()) {
    fault("unendlich viele Ableitungen: diese Regeln erreichen sich selbst ueber Glieder, die 0 Silben geben "
          "koennen:");
    for (size_t k = 0; k < cycle.alternatives.size(); ++k) {
      const uint32_t a = cycle.alternatives[k];
      // The modulo closes the circle: with three alternatives, the last one (k = 2) gets (2 + 1) %
      // 3 = 0 and points back to the first.
      const int32_t next = g.NodeOf(cycle.alternatives[(k + 1) % cycle.alternatives.size()]);
      c.err.WriteVerbatim(run.Where(run.PlaceOf(a, run.AlternativeSpan(a))));
      c.err.Write(": ");
      c.err.WriteVerbatim(run.ForErr(std::string(g.RuleName(g.NodeOf(a))) + " -> " + std::string(g.RuleName(next))));
      c.err.Write("\n");
    }
    return kExitFaults;
  }
  const auto [low, high] = *syllables;
  // Counted up to `high` only; asking for more syllables than that is outside the table.
  const DerivationCounts counts(g, facts, high);
  bool some = false;
  for (int s = low; s <= high; ++s) some = some || !counts.Of(root, s).IsZero();
  if (!some) {
    fault("kein Satz von " + root_name + " mit " + std::to_string(low) +
          (low == high ? "" : " bis " + std::to_string(high)) + " Silben; Ableitungen nach Silben:");
    bool listed = false;
    // Starts at 0 and not at `low`, to show what the grammar can do instead. As every count from
    // `low` to `high` is zero here, only smaller numbers can appear: for 4-7 these are 0 to 3.
    for (int s = 0; s <= high; ++s) {
      if (counts.Of(root, s).IsZero()) continue;
      c.err.Write("  ");
      c.err.WriteNumber(s);
      c.err.Write(" Silben: ");
      c.err.Write(counts.Of(root, s).ToDecimal());
      c.err.Write("\n");
      listed = true;
    }
    if (!listed) c.err.Write("  keine bis " + std::to_string(high) + " Silben\n");
    // An additional hint for the message. If the bounds cannot be had, the line is left out and
    // the status stays the same.
    const std::optional<std::vector<SyllableRange>> bounds =
        CountRules(c.fs, *file, classes_path, static_cast<int>(grammar.rules.size()));
    // Undoes the step from rule number to node: source rule 1 is entry 0 of the bounds.
    const auto k = static_cast<size_t>(root - SentenceGrammar::kClassCount);
    if (bounds && k < bounds->size()) {
      c.err.Write("  silben: ");
      c.err.WriteVerbatim(common::Printable(root_name));
      c.err.Write(" ");
      c.err.WriteNumber((*bounds)[k].least);
      c.err.Write(" bis ");
      c.err.WriteNumber((*bounds)[k].greatest);
      c.err.Write(" Silben\n");
    }
    return kExitFaults;
  }
  // Needs at least one derivation between `low` and `high`, which the test of `some` has made sure
  // of.
  for (uint64_t i = 0; i < sentences; ++i) run.Write(root, DrawUniform(g, counts, root, low, high, random), tree);
  file->Close();
  return kExitClean;
}

}  // namespace grammatik
