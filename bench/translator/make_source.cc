// SPDX-License-Identifier: MIT
// Writes a large grammar source for timing umsetzen: 2000 rules whose
// alternatives are full of references (to rules before and after them and to
// word classes), conditions, marked and unmarked words, and comments.
//
//   umsetzen_bench_source FILE [MEGABYTES [RULES]]   (default 24, 2000)
//
// With RULES at most 991 the source is one that silben can count too.
//
// The text is code page 437 with CR LF line ends, and it is the same on
// every run. Every reference names a rule or a word class and every
// condition is known, so a run draws no message beyond the banner.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

/// The rules of the source.
int kRules = 2000;

// A small deterministic generator.
struct Random {
  uint64_t state = 0x9E3779B97F4A7C15ull;
  uint32_t Next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state >> 33);
  }
  uint32_t Below(uint32_t n) { return Next() % n; }
};

const char* const kWordClasses[] = {
    "Substantiv_Sache", "Substantiv_Person", "Substantiv_T\x84tigkeit", "Substantiv_Ort",
    "Substantiv_Eigenname", "Verb", "Adjektiv", "Adverb",
};

const char* const kConditions[] = {
    "(genus-maskulinum+femininum,kasus-nominativ)",
    "(numerus-plural)",
    "(tempus-pr\x84sens+pr\x84teritum,person-dritte)",
    "(steigerung-egal)",
    "(bestart-zeit+dauer,aktbest-art)",
    "(kasus-dativ+akkusativ,numerus-singular,genus-neutrum)",
    "(nominalform-partizip2,aktpass-aktiv)",
    "(erg\x84nzungart-egal,vorsilbe-egal)",
};

// Words with their syllable counts.
struct Word {
  const char* text;
  int syllables;
};
const Word kWords[] = {
    {"haus", 1},     {"garten", 2},   {"stra\xE1" "e", 2}, {"t\x81r", 1},
    {"b\x84" "ckerei", 4}, {"m\x84" "dchen", 2}, {"\x94lkanne", 3}, {"fr\x81hling", 2},
    {"gehen", 2},    {"laufen", 2},   {"sch\x94n", 1},     {"gr\x81n", 1},
    {"heute", 2},    {"morgen", 2},   {"\x81" "berall", 3},  {"vielleicht", 2},
};

std::string RuleName(int k) {
  // Some names carry an umlaut; all fit the 20 characters of the table.
  return (k % 7 == 0 ? "Erg\x84nzung" : "Regel") + std::to_string(k);
}

void Append(std::string& out, const std::string& s) { out += s; }

// One alternative: a sequence of references and conditions with a colon
// closing, or a word with its five data tokens.
void AppendAlternative(std::string& out, Random& random) {
  out += "   ";
  if (random.Below(3) == 0) {
    const Word& w = kWords[random.Below(sizeof kWords / sizeof kWords[0])];
    out += random.Below(4) == 0 ? "_%%" : "_";
    out += w.text;
    std::string count = std::to_string(w.syllables);
    out += " " + count + " " + count + " 0 0 0\r\n";
    return;
  }
  int items = 2 + static_cast<int>(random.Below(6));
  for (int i = 0; i < items; ++i) {
    uint32_t kind = random.Below(10);
    if (i > 0 && kind < 2) {
      out += kConditions[random.Below(sizeof kConditions / sizeof kConditions[0])];
    } else if (kind < 4) {
      out += kWordClasses[random.Below(8)];
    } else {
      out += RuleName(1 + static_cast<int>(random.Below(kRules)));
    }
    out += ' ';
  }
  out += ": 0 |\r\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: %s FILE [MEGABYTES [RULES]]\n", argv[0]);
    return 2;
  }
  long megabytes = argc >= 3 ? std::strtol(argv[2], nullptr, 10) : 24;
  if (argc == 4) kRules = std::max(1, static_cast<int>(std::strtol(argv[3], nullptr, 10)));
  if (megabytes < 1) megabytes = 1;
  const size_t per_rule = static_cast<size_t>(megabytes) * 1024 * 1024 / kRules + 1;

  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  Random random;
  std::string rule;
  for (int k = 1; k <= kRules; ++k) {
    rule.clear();
    if (k % 50 == 1) Append(rule, "{ Regeln " + std::to_string(k) + " bis " + std::to_string(k + 49) + " }\r\n");
    Append(rule, RuleName(k) + "\r\n");
    while (rule.size() < per_rule) {
      AppendAlternative(rule, random);
      if (random.Below(40) == 0) rule += "   { eine Bemerkung mitten in der Regel }\r\n";
    }
    rule += "#\r\n";
    if (std::fwrite(rule.data(), 1, rule.size(), file) != rule.size()) {
      std::perror(argv[1]);
      return 1;
    }
  }
  if (std::fclose(file) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
