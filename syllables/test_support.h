// SPDX-License-Identifier: MIT
// Helpers shared by the unit tests and the fuzzer of silben: grammars from
// text, the rewrite step by step, and the bounds of a graph as a short text.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/charset.h"
#include "common/reader.h"
#include "common/writer.h"
#include "syllables/loader.h"
#include "syllables/rule_graph.h"
#include "syllables/scanner.h"

namespace syllables::testing {

/// Loads a compiled grammar from `text`; what the loader wrote to the
/// console goes to `*console` when given.
inline RuleGraph LoadText(std::string_view text, std::string* console = nullptr) {
  auto data = std::make_shared<const std::string>(text);
  common::Reader in = common::Reader::FromMemory(*data, data, "TEST.BAK");
  auto out = std::make_shared<std::string>();
  common::Writer w = common::Writer::ToMemory(out, "Konsole");
  RuleGraph g = ReadGrammar(in, w);
  w.Flush();
  if (console != nullptr) *console = *out;
  return g;
}

/// A reader over a file that holds `text`: a temporary file, gone from its
/// folder at once. For tests that need the buffer loads of a file rather
/// than memory's single one.
inline common::Reader FileReader(const std::string& text) {
  char path[] = "/tmp/silben_testXXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) throw std::runtime_error("no temporary file");
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  common::Reader reader = common::Reader::FromFd(open(path, O_RDONLY | O_CLOEXEC), path);
  unlink(path);
  if (!written) throw std::runtime_error("temporary file not written");
  return reader;
}

/// A random file of up to `tokens` grammar-like tokens: numbers, words,
/// "#", ":", "|", overlong tokens, the odd ^Z, between separators; with
/// `rules`, mostly whole rules of the compiled form.
inline std::string TokenSoup(unsigned seed, int tokens, bool rules = false) {
  static const char* const kPieces[] = {"#", ":", "|", "0", "12", "-3", "$0A", "1A", "(", "GENUS", "W", "x",
                                        " ", " ", "\r\n", "\t", ";", ")", "\x1a", "LONG"};
  std::mt19937 random(seed);
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  std::string text;
  const int n = pick(tokens + 1);
  for (int i = 0; i < n; ++i) {
    if (rules && pick(4) != 0) {
      // A rule: number, name, sequences and terminals, "#".
      text += std::to_string(pick(30)) + " R" + std::to_string(i) + "\r\n";
      for (int a = pick(4); a >= 0; --a) {
        if (pick(2) == 0) {
          text += "   " + std::to_string(pick(12) + 1) + " ( KASUS " + std::to_string(pick(12) + 1) +
                  " : 0 0 0\r\n|\r\n";
        } else {
          text += "   " + std::string(pick(5) == 0 ? "#" : "WORT") + " " + std::to_string(pick(4)) + " " +
                  std::to_string(pick(4)) + " 0 0 0\r\n";
        }
      }
      text += "#\r\n";
      continue;
    }
    const std::string piece = kPieces[pick(20)];
    text += piece == "LONG" ? std::string(std::uniform_int_distribution<int>(250, 600)(random), '7') : piece;
    text += ' ';
  }
  return text;
}

/// A compiled grammar from short forms of its rules, alternatives
/// separated by ";": "S 2 3" a sequence with the references 2 and 3,
/// "T a b" a terminal with the counts a and b. Rule k is the k-th string.
inline std::string Grammar(std::initializer_list<std::string> rules) {
  std::string text;
  int k = 0;
  for (const std::string& body : rules) {
    text += std::to_string(++k) + " R";
    size_t i = 0;
    while (i <= body.size()) {
      size_t semicolon = body.find(';', i);
      if (semicolon == std::string::npos) semicolon = body.size();
      std::string alt = body.substr(i, semicolon - i);
      if (alt.rfind("S ", 0) == 0) text += " " + alt.substr(2) + " : 0 0 0 |\r\n";
      if (alt.rfind("T ", 0) == 0) text += " W " + alt.substr(2) + " 0 0 0\r\n";
      i = semicolon + 1;
    }
    text += "#\r\n";
  }
  return text;
}

/// Every rule with the (min,max) of its alternatives: "1:(3,5) 2:(1,2)".
inline std::string BoundsText(const RuleGraph& g) {
  std::string s;
  for (int k = 1; k <= RuleCount(g); ++k) {
    if (!s.empty()) s += ' ';
    s += std::to_string(k) + ":";
    for (uint32_t a = FirstAlternative(g, k); a < EndAlternative(g, k); ++a)
      s += "(" + std::to_string(g.alternatives[a].min) + "," +
           std::to_string(g.alternatives[a].max) + ")";
  }
  return s;
}

/// The scanner in copy mode, byte by byte over a string: every separator is
/// copied as it is passed over, a token only when it is echoed.
struct CopyingScanner {
  explicit CopyingScanner(const std::string& t) : text(t) {}
  const std::string& text;
  std::string out;
  /// The text ends at the first ^Z.
  size_t end = std::min(text.find('\x1a'), text.size());
  size_t at = 0;
  std::string token;

  void Scan() {
    token.clear();
    while (at < end && !common::IsTokenChar(static_cast<unsigned char>(text[at]))) out += text[at++];
    while (at < end && common::IsTokenChar(static_cast<unsigned char>(text[at]))) {
      if (token.size() < kMaxTokenLength) token += text[at];
      ++at;
    }
  }
  void Echo() { out += token; }
};

/// The rewrite as a walk over the file with the scanner in copy mode, every
/// token echoed or replaced, in step with the loader's walk: the reference
/// for CopyWithBounds, which copies the spans between the loader's places.
inline std::string CopyStepByStep(const std::string& text, const RuleGraph& g) {
  CopyingScanner s(text);
  auto is = [&](char c) { return s.token.size() == 1 && s.token[0] == c; };
  auto pass = [&] {
    s.Echo();
    s.Scan();
  };
  auto replace = [&](int16_t value) {
    if (!s.token.empty()) s.out += std::to_string(value);
    s.Scan();
  };
  size_t next = 0;
  s.Scan();
  for (;;) {
    if (is('#')) pass();
    if (s.token.empty()) break;
    pass();
    pass();
    bool ended = false;
    do {
      if (s.token.empty()) {
        ended = true;
        break;
      }
      const AlternativeNode& node = g.alternatives[next++];
      if (s.token[0] >= '0' && s.token[0] <= '9') {
        do {
          pass();
        } while (!s.token.empty() && !is(':'));
        if (s.token.empty()) {
          ended = true;
          break;
        }
        pass();
        replace(node.min);
        replace(node.max);
        pass();
        pass();
      } else {
        for (int i = 0; i < 6; ++i) pass();
      }
    } while (!is('#'));
    if (ended) break;
    pass();
  }
  return s.out;
}

/// One console line about a reference outside 1..1000.
inline std::string RegelLine(int rule, int reference) {
  return "regel : " + std::to_string(rule) + " nr : " + std::to_string(reference) + "\r\n";
}

}  // namespace syllables::testing
