// SPDX-License-Identifier: MIT
#include "tests/grammatik/generated_grammar.h"

#include <utility>
#include <vector>

namespace grammatik::testing {
namespace {

// Writes a grammar source piece by piece, with the draws of one generator deciding each choice.
// The rule names are fixed before the first rule is written, so a reference can point forwards,
// backwards or to its own rule. The state passes from draw to draw, so adding, removing or
// reordering one changes the text that follows for the same seed.
struct Random {
  uint64_t state;
  // Gives 0 to n - 1; n must not be 0. The multiplication wraps modulo 2^64, and the low bits of
  // such a generator repeat quickly, so the upper 31 are used.
  uint32_t Below(uint32_t n) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state >> 33) % n;
  }
  bool Percent(uint32_t p) { return Below(100) < p; }
};

const char* const kConditions[] = {"(genus-maskulinum)", "(kasus-nominativ+akkusativ,numerus-plural)",
                                   "(tempus!futur1)", "(genus-egal)", "(vorsilbe-egal)"};
// The draws below name the lengths of these lists as plain numbers (5, 7 and 4), which must follow
// when an entry is added or removed.
const char* const kBadConditions[] = {"(genus-maskulin)", "(genusx-neutrum,kasus-xyz)", "(-maskulinum)",
                                      "(genus-maskulinum,)", "(genus-dativ+feminum)", "(",
                                      "(genus-maskulinum!x)"};
const char* const kWordClasses[] = {"verb", "Adjektiv", "SUBSTANTIV_ORT", "adverb"};

}  // namespace

std::string GenerateGrammar(uint64_t seed, bool faults) {
  Random r{seed};
  // Two to eleven rules; at least two, because names[1] is written below.
  const int rules = 2 + static_cast<int>(r.Below(10));
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(rules));
  for (int i = 0; i < rules; ++i) names.push_back("Regel" + std::string(1, static_cast<char>('a' + i)));
  if (faults && r.Percent(20)) names[static_cast<size_t>(rules - 1)] = names[0];
  if (faults && r.Percent(10)) names[1] = "Verb";
  // Without faults this returns before drawing, so the same seed gives unrelated texts with and
  // without them.
  auto fault = [&](uint32_t p) { return faults && r.Percent(p); };
  std::string text;
  if (r.Percent(30)) text += "{ eine Grammatik }\r\n";
  for (int i = 0; i < rules; ++i) {
    text += names[static_cast<size_t>(i)];
    const int alternatives = 1 + static_cast<int>(r.Below(3));
    for (int a = 0; a < alternatives; ++a) {
      text += a == 0 ? " " : "\r\n   ";
      if (r.Percent(40)) {
        // A word and its five data tokens.
        if (fault(8)) text += "Regela ";
        text += fault(5) ? "_3er" : (r.Percent(20) ? "_%%wort" : "_Wort");
        if (fault(5)) text += "\x82" "x";
        int least = static_cast<int>(r.Below(3));
        int most = least + static_cast<int>(r.Below(3));
        // Raising the greatest count first makes the two differ even when they were equal: 2 and 2
        // become 2 and 3, then 3 and 2, a least count above the greatest.
        if (fault(5)) std::swap(least, ++most);
        text += " " + (fault(4) ? std::string("eins") : std::to_string(least)) + " " + std::to_string(most);
        text += fault(4) ? " 0 # 0" : " 0 0 0";
        if (fault(4)) text += " : 0 0";
        continue;
      }
      // A condition before the first item is written only as a fault; the regular ones follow an
      // item.
      if (fault(6)) text += std::string(kConditions[r.Below(5)]) + " ";
      const int items = 1 + static_cast<int>(r.Below(3));
      for (int k = 0; k < items; ++k) {
        if (k > 0 && r.Percent(25)) {
          text += (fault(15) ? kBadConditions[r.Below(7)] : kConditions[r.Below(5)]);
          text += " ";
        }
        if (fault(6))
          text += "Regelx ";
        else if (fault(3))
          text += std::string(110, 'q') + " ";
        else if (fault(3))
          text += "Regelb_mit_einem_langen_namen ";
        else if (r.Percent(20))
          text += std::string(kWordClasses[r.Below(4)]) + " ";
        else
          text += names[r.Below(static_cast<uint32_t>(rules))] + " ";
      }
      text += fault(3) ? "#" : ": 0 |";
    }
    if (!(i == rules - 1 && fault(5))) text += "\r\n#\r\n";
  }
  if (fault(5)) text += "{ offen";
  if (fault(5)) text += "Rest";
  return text;
}


}  // namespace grammatik::testing
