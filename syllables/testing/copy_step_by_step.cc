// SPDX-License-Identifier: MIT
#include "syllables/testing/copy_step_by_step.h"

#include <algorithm>

#include "common/charset.h"
#include "syllables/scanner.h"

namespace syllables::testing {
namespace {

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

}  // namespace

std::string CopyStepByStep(const std::string& text, const RuleGraph& g) {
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

}  // namespace syllables::testing
