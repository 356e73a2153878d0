// SPDX-License-Identifier: MIT
// Writes compiled grammars for timing silben, in the layout that umsetzen
// writes (code page 437, CR LF), to standard output.
//
//   silben_bench_grammar layers [zero|bad]   1000 rules in layers of shared
//       sub-rules: every rule refers to several rules of the next layer, so
//       a search without memory follows more paths than it could ever
//       finish. "zero": the words at the bottom have 0 syllables, so every
//       maximum is 0. "bad": the bottom also holds a reference outside
//       1..1000, met on every path, and the top a cycle.
//   silben_bench_grammar large               1000 rules of 1000
//       alternatives each, about 38 MB.
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct Out {
  std::string buffer;
  void Flush() {
    fwrite(buffer.data(), 1, buffer.size(), stdout);
    buffer.clear();
  }
  void Put(const std::string& s) {
    buffer += s;
    if (buffer.size() > (1 << 20)) Flush();
  }
};

std::string Right4(int n) {
  char b[16];
  snprintf(b, sizeof b, "%4d", n);
  return b;
}

// One rule: its head, then each alternative with the indentation of the
// name; `alternatives` are the texts of the alternatives.
void Rule(Out& out, int number, const std::string& name, const std::vector<std::string>& alternatives) {
  std::string indent(name.size() + 6, ' ');
  for (size_t i = 0; i < alternatives.size(); ++i)
    out.Put((i == 0 ? Right4(number) + " " + name + " " : indent) + alternatives[i]);
  out.Put("#\r\n");
}

// A sequence alternative; with `condition`, a condition item follows its
// first reference (a sequence must begin with one).
std::string Sequence(const std::vector<int>& refs, const char* condition = nullptr) {
  std::string s;
  for (size_t i = 0; i < refs.size(); ++i) {
    s += Right4(refs[i]) + " ";
    if (i == 0 && condition != nullptr) s += std::string("( ") + condition + " ";
  }
  return s + ": 0 0 0\r\n|\r\n";
}

std::string Word(const std::string& word, int min, int max) {
  return word + " " + std::to_string(min) + " " + std::to_string(max) + " 0 0 0\r\n";
}

void Start(Out& out) { out.Put("   1 SATZ 2 : 0 0 0 |\r\n#\r\n\r\n"); }

void Layers(Out& out, const std::string& variant) {
  const bool zero = variant == "zero", bad = variant == "bad";
  // Rules 2..999 in layers of 12, each rule referring six times to the
  // next layer; a rule without a full layer below it refers to the bottom,
  // rule 1000.
  const int width = 12;
  Start(out);
  for (int k = 2; k <= 999; ++k) {
    int layer = (k - 2) / width, i = (k - 2) % width;
    int next = 2 + (layer + 1) * width;  // first rule of the next layer
    std::vector<std::string> alts;
    if (next + width - 1 <= 999) {
      for (int a = 0; a < 3; ++a)
        alts.push_back(Sequence({next + (i + a) % width, next + (i + a + 5) % width},
                                a == 1 ? "KASUS-NOMINATIV" : nullptr));
      if (bad && k == 2) alts.push_back(Sequence({2}));
    } else {
      alts.push_back(Sequence({1000, 1000}));
      alts.push_back(Word("WORT", zero ? 0 : i % 3 + 1, zero ? 0 : i % 3 + 2));
    }
    Rule(out, k, "SCHICHT" + std::to_string(layer), alts);
  }
  std::vector<std::string> bottom{Word("WORT", zero ? 0 : 1, zero ? 0 : 2)};
  if (bad) bottom.push_back(Sequence({1001}));
  Rule(out, 1000, "UNTEN", bottom);
}

void Large(Out& out) {
  std::mt19937 random(1);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  Start(out);
  for (int k = 2; k <= 1000; ++k) {
    std::vector<std::string> alts;
    for (int a = 0; a < 1000; ++a) {
      if (k == 1000 || a % 3 == 0) {
        alts.push_back(Word("WORT" + std::to_string(a), uniform(1, 3), uniform(3, 5)));
        continue;
      }
      std::vector<int> refs;
      int n = uniform(1, 4);
      refs.reserve(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) refs.push_back(uniform(k + 1, 1000));
      alts.push_back(Sequence(refs, a % 7 == 0 ? "GENUS-MASKULINUM" : nullptr));
    }
    // A few cycles, so that some rules are recursive.
    if (k % 100 == 0) alts.push_back(Sequence({k - 50}));
    Rule(out, k, "REGEL" + std::to_string(k), alts);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Out out;
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "layers") {
    Layers(out, argc > 2 ? argv[2] : "");
  } else if (mode == "large") {
    Large(out);
  } else {
    fprintf(stderr, "Aufruf: %s layers [zero|bad] | large\n", argv[0]);
    return 2;
  }
  out.Flush();
  return fflush(stdout) == 0 ? 0 : 1;
}
