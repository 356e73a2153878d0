// SPDX-License-Identifier: MIT
// Counts the syllables of an arbitrary compiled grammar in memory. The run
// must keep the input as the backup, change nothing but the numbers after
// the colons (when the input holds no end-of-file byte and no overlong
// token), and reproduce its own output when run on it. The rewrite, which
// copies the spans between the places that the loader recorded, must give
// what the walk with the scanner in copy mode, token by token, gives. The
// input decides the sizes of the spans in which the files are read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/charset.h"
#include "common/filesystem.h"
#include "common/testing/memory_filesystem.h"
#include "common/testing/memory_io.h"
#include "common/writer.h"
#include "syllables/driver.h"
#include "syllables/loader.h"
#include "syllables/rewrite.h"
#include "syllables/testing/copy_step_by_step.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

struct Outcome {
  int status;
  std::string grammar;
  std::string backup;
};

Outcome Count(const std::string& grammar) {
  common::MemoryFileSystem fs;
  fs.SetSpanSizes(common::SpanSizesFrom(grammar));
  fs.Set("F.GRA", grammar);
  auto console_text = std::make_shared<std::string>();
  common::Writer console = common::MemoryWriter(console_text, "console");
  std::vector<std::string> hints;
  int status = syllables::RunSilben({"f"}, fs, console, hints);
  console.Close();
  // Nothing but the grammar, its backup and no temporary file may remain.
  Check(fs.Files().size() <= 2);
  return {status, fs.Get("F.GRA").value_or("<none>"), fs.Get("F.BAK").value_or("<none>")};
}

// The text split into alternating separator runs and tokens.
std::vector<std::string> Pieces(const std::string& text) {
  std::vector<std::string> pieces(1);
  bool in_token = false;
  for (char c : text) {
    bool token_char = common::IsTokenChar(static_cast<unsigned char>(c));
    if (token_char != in_token) {
      pieces.emplace_back();
      in_token = token_char;
    }
    pieces.back().push_back(c);
  }
  return pieces;
}

bool IsDecimal(const std::string& s) {
  size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// The rewrite of `text` with distinct bounds, so that a place that takes
// the wrong ones shows, against the walk token by token.
void CheckRewrite(const std::string& text) {
  const common::SpanSizes spans = common::SpanSizesFrom(text);
  common::Reader in = common::MemoryReader(text, "F.BAK", spans);
  auto said = std::make_shared<std::string>();
  common::Writer console = common::MemoryWriter(said, "console");
  syllables::RuleGraph g = syllables::ReadGrammar(in, console);
  int16_t next = 1;
  for (syllables::AlternativeNode& node : g.alternatives) {
    if (node.terminal) continue;
    node.min = next++;
    node.max = next++;
  }
  common::Reader again = common::MemoryReader(text, "F.BAK", spans);
  auto out = std::make_shared<std::string>();
  common::Writer w = common::MemoryWriter(out, "F.GRA");
  syllables::CopyWithBounds(again, w, g);
  w.Close();
  Check(*out == syllables::testing::CopyStepByStep(text, g));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  CheckRewrite(input);
  Outcome first = Count(input);
  Check(first.status == 0);
  Check(first.backup == input);

  std::vector<std::string> before = Pieces(input);
  bool plain = input.find('\x1A') == std::string::npos;
  for (size_t i = 1; plain && i < before.size(); i += 2) plain = before[i].size() <= 255;
  if (plain) {
    std::vector<std::string> after = Pieces(first.grammar);
    Check(after.size() == before.size());
    for (size_t i = 0; i < before.size(); ++i) {
      if (i % 2 == 0) {
        Check(after[i] == before[i]);
      } else if (after[i] != before[i]) {
        Check(IsDecimal(after[i]));
      }
    }
  }

  Outcome second = Count(first.grammar);
  Check(second.status == 0 && second.grammar == first.grammar);
  return 0;
}
