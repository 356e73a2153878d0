// SPDX-License-Identifier: MIT
// Writes a name list for timing ruflist: German-sounding first names made
// of syllables, one per line with CR LF, in code page 437, some with a "2"
// marking a stressed second syllable, now and then a comment line or an
// empty line. The same count always gives the same list.
//
// Usage: make_name_list COUNT > NAMEN.TXT
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Syllables in code page 437 (\x81 ü, \x84 ä, \x8E Ä, \x94 ö).
const char* const kFirst[] = {"An", "Bern", "Chri", "Die", "E", "Frie", "G\x81n", "Hein", "I", "Jo",
                              "Karl", "Lu", "Ma", "Ni", "O", "Pe", "Ru", "Se", "The", "U", "Vik",
                              "Wal", "\x8En", "J\x94r", "Su"};
const char* const kMiddle[] = {"dre", "han", "ri", "ma", "the", "ga", "bas", "li", "na", "ber",
                               "t\x84", "s\x94", "lo", "ni"};
const char* const kLast[] = {"as", "nes", "ne", "na", "ter", "rich", "mar", "tin", "ke", "a", "us",
                             "gard", "trud", "e"};

template <size_t N>
const char* Pick(const char* const (&table)[N], uint64_t& state) {
  state = state * 6364136223846793005ULL + 1442695040888963407ULL;
  return table[(state >> 33) % N];
}

}  // namespace

int main(int argc, char** argv) {
  long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000000;
  uint64_t state = 20240101;
  std::string out;
  out.reserve(1 << 20);
  for (long i = 0; i < count; ++i) {
    if (i % 5000 == 0) out += "# Abschnitt\r\n\r\n";
    std::string name = Pick(kFirst, state);
    bool stressed = (i % 4) == 0;
    if (stressed) name += '2';
    name += Pick(kMiddle, state);
    if (i % 3 == 0) name += Pick(kMiddle, state);
    name += Pick(kLast, state);
    out += name;
    out += "\r\n";
    if (out.size() >= (1 << 20)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
