// SPDX-License-Identifier: MIT
#include "syllables/testing/grammars.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#include "common/testing/memory_io.h"
#include "common/writer.h"
#include "syllables/loader.h"

namespace syllables::testing {

RuleGraph LoadText(std::string_view text, std::string* console, common::SpanSizes spans) {
  common::Reader in = common::MemoryReader(std::string(text), "TEST.BAK", std::move(spans));
  auto out = std::make_shared<std::string>();
  common::Writer w = common::MemoryWriter(out, "Konsole");
  RuleGraph g = ReadGrammar(in, w);
  // Flushed before the copy, so that console lines the writer still holds are in `*out` too.
  w.Flush();
  if (console != nullptr) *console = *out;
  return g;
}

// The name is removed as soon as the file is open for reading; the contents last as long as that
// descriptor does.
common::Reader FileReader(const std::string& text) {
  char path[] = "/tmp/silben_testXXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "mkstemp in /tmp");
  const ssize_t n = write(fd, text.data(), text.size());
  // Taken before close, open and unlink can change errno. A write that moved fewer bytes than
  // asked sets no errno, so it counts as ENOSPC.
  const int error = n < 0 ? errno : ENOSPC;
  const bool written = n == static_cast<ssize_t>(text.size());
  close(fd);
  common::Reader reader = common::Reader::FromFd(open(path, O_RDONLY | O_CLOEXEC), path);
  unlink(path);
  if (!written) throw std::system_error(error, std::generic_category(), std::string("writing ") + path);
  return reader;
}

// All choices come from one generator in the order of the draws, so a draw added, dropped or moved
// changes the text that a seed gives.
std::string TokenSoup(unsigned seed, int tokens, bool rules) {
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
      // Counts a draw of 0 to 3 down to 0, which makes one to four alternatives.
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
    // The bound must equal the number of entries in kPieces; "LONG" is a mark that the next line
    // replaces by 250 to 600 sevens.
    const std::string piece = kPieces[pick(20)];
    text += piece == "LONG" ? std::string(std::uniform_int_distribution<int>(250, 600)(random), '7') : piece;
    text += ' ';
  }
  return text;
}

// {"S 2;T 1 3"} becomes "1 R 2 : 0 0 0 |", " W 1 3 0 0 0" and "#", each ended by CR LF. An
// alternative that begins with neither "S " nor "T " adds nothing.
std::string Grammar(std::initializer_list<std::string> rules) {
  std::string text;
  int k = 0;
  for (const std::string& body : rules) {
    text += std::to_string(++k) + " R";
    size_t i = 0;
    // With i at body.size() the last, empty piece is still taken; the step past the end then stops
    // the loop.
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

// PlainSearch::ComputeBounds builds the same form, so a change of spacing or brackets has to be
// made in both.
std::string BoundsText(const RuleGraph& g) {
  std::string s;
  for (int k = 1; k <= RuleCount(g); ++k) {
    if (!s.empty()) s += ' ';
    s += std::to_string(k) + ":";
    for (uint32_t a = FirstAlternative(g, k); a < EndAlternative(g, k); ++a)
      s += "(" + std::to_string(g.alternatives[a].min) + "," + std::to_string(g.alternatives[a].max) + ")";
  }
  return s;
}

std::string RegelLine(int rule, int reference) {
  return "regel : " + std::to_string(rule) + " nr : " + std::to_string(reference) + "\r\n";
}

std::string Limited(const std::string& console, uint64_t limit) {
  size_t pos = 0;
  for (uint64_t i = 0; i < limit; ++i) {
    pos = console.find('\n', pos);
    if (pos == std::string::npos) return console;
    ++pos;
  }
  // Exactly `limit` lines leave nothing out and get no extra line; a limit of 0 on a console with
  // text gives the extra line alone.
  if (pos == console.size()) return console;
  return console.substr(0, pos) + "weitere regel-Zeilen ausgelassen\r\n";
}

}  // namespace syllables::testing
