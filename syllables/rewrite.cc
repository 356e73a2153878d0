#include "syllables/rewrite.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "syllables/messages.h"
#include "syllables/scanner.h"

namespace syllables {

namespace {

constexpr int kEndOfFileMark = 26;

// Copies the input to the output up to the offset `until`; false when the
// input ends (at its physical end or at a ^Z) before. The bytes are
// gathered eight at a time into words: a store of a char could alias the
// reader's position and keep it out of registers, a store of a word cannot.
bool CopyUntil(Scanner& s, uint64_t until) {
  common::Reader& in = *s.input;
  uint64_t words[512];
  uint64_t consumed = s.consumed;
  bool more = true;
  while (more && consumed < until) {
    const size_t room = static_cast<size_t>(std::min<uint64_t>(sizeof words, until - consumed));
    size_t n = 0;
    while (more && n < room) {
      const size_t want = std::min<size_t>(8, room - n);
      uint64_t word = 0;
      size_t k = 0;
      for (; k < want; ++k) {
        int c = in.Get();
        if (c == common::kEndOfInput || c == kEndOfFileMark) {
          more = false;
          break;
        }
        word |= static_cast<uint64_t>(c) << (8 * k);
      }
      words[n / 8] = word;
      n += k;
    }
    s.output->Write(std::string_view(reinterpret_cast<const char*>(words), n));
    consumed += n;
  }
  s.consumed = consumed;
  return more;
}

// After the scanner has read a token: writes the character it holds in
// `look_ahead`, so that copying can go on behind it. False at the end.
bool ReleaseLookAhead(Scanner& s) {
  if (s.look_ahead == common::kEndOfInput) return false;
  s.output->Put(static_cast<char>(s.look_ahead));
  return true;
}

}  // namespace

void CopyWithBounds(common::Reader& input, common::Writer& output, const RuleGraph& g) {
  Scanner s;
  s.input = &input;
  s.output = &output;
  for (const RewritePlace& place : g.places) {
    if (place.offset < s.consumed) continue;
    if (!CopyUntil(s, place.offset)) return;
    StartScan(s);
    if (place.alternative == kLongToken) {
      EchoToken(s);
    } else {
      // The token here is the old minimum, the next one the old maximum.
      const AlternativeNode& node = g.alternatives[place.alternative];
      if (s.length > 0) output.WriteNumber(node.min);
      ScanToken(s);
      if (s.length > 0) output.WriteNumber(node.max);
    }
    if (!ReleaseLookAhead(s)) return;
  }
  CopyUntil(s, UINT64_MAX);
}

std::string TemporaryName(const std::string& base, int attempt) {
  std::string name = base + ".GRA.NEU";
  if (attempt > 0) name += std::to_string(attempt);
  return name;
}

void RewriteGrammar(const std::string& base, const RuleGraph& g, common::FileSystem& fs,
                    common::Writer& console) {
  const std::string grammar = base + ".GRA";
  std::optional<common::Reader> input = fs.OpenRead(base + ".BAK");
  std::optional<common::Writer> output;
  std::string temporary;
  for (int attempt = 0; input && !output && attempt < kTemporaryNameAttempts; ++attempt) {
    temporary = TemporaryName(base, attempt);
    output = fs.Create(temporary, /*exclusive=*/true);
  }
  if (!input || !output) {
    console.Write(kDiskError);
    console.EndLine();
    return;
  }
  try {
    CopyWithBounds(*input, *output, g);
    input->Close();
    output->Close();
  } catch (...) {
    output.reset();
    fs.Remove(temporary);
    throw;
  }
  if (!fs.Rename(temporary, grammar)) {
    fs.Remove(temporary);
    console.Write(kDiskError);
    console.EndLine();
  }
}

}  // namespace syllables
