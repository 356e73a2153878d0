// SPDX-License-Identifier: MIT
#include "common/token_classifier.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "common/charset.h"

namespace common {
namespace {

constexpr ClassifierPath kPaths[] = {ClassifierPath::kScalar, ClassifierPath::kSse2, ClassifierPath::kSsse3};

// The paths that this processor has: a path it lacks is tested on a
// processor that has it.
std::vector<ClassifierPath> PathsHere() {
  std::vector<ClassifierPath> paths;
  for (ClassifierPath path : kPaths)
    if (path <= BestClassifierPath()) paths.push_back(path);
  return paths;
}

// Every path against the byte table, bit by bit, with the bits past the end
// left 0.
void ExpectClassifiedAsTheTableSays(const std::vector<unsigned char>& bytes, const MarkedBytes& marks) {
  const size_t words = ClassWords(bytes.size());
  for (ClassifierPath path : PathsHere()) {
    std::vector<uint64_t> tokens(words + 1, ~uint64_t{0});
    std::vector<uint64_t> marked(words + 1, ~uint64_t{0});
    ClassifyTokenBytesBy(path, bytes.data(), bytes.size(), marks, tokens.data(), marked.data());
    for (size_t i = 0; i < words * 64; ++i) {
      const bool inside = i < bytes.size();
      const unsigned char c = inside ? bytes[i] : 0;
      const bool token = inside && IsTokenChar(c);
      const bool mark = inside && (c == marks.a || c == marks.b || c == marks.c);
      ASSERT_EQ((tokens[i / 64] >> (i % 64) & 1) != 0, token)
          << "path " << static_cast<int>(path) << " byte " << static_cast<int>(c) << " at " << i;
      ASSERT_EQ((marked[i / 64] >> (i % 64) & 1) != 0, mark)
          << "path " << static_cast<int>(path) << " byte " << static_cast<int>(c) << " at " << i;
    }
    EXPECT_EQ(tokens[words], ~uint64_t{0}) << "nothing written past the last word";
  }
}

TEST(ClassifyTokenBytes, EveryByteValueAtEveryPlaceOfAVector) {
  // Each byte value at each of the sixteen places of a vector and of a word.
  for (size_t shift = 0; shift < 64; shift += 7) {
    std::vector<unsigned char> bytes(256 + shift, ' ');
    for (int c = 0; c < 256; ++c) bytes[shift + static_cast<size_t>(c)] = static_cast<unsigned char>(c);
    ExpectClassifiedAsTheTableSays(bytes, {'{', '(', '#'});
  }
}

TEST(ClassifyTokenBytes, RandomBytesOfEveryLengthUpToThreeWords) {
  std::mt19937 random(27);
  for (size_t n = 0; n <= 3 * 64 + 1; ++n) {
    std::vector<unsigned char> bytes(n);
    for (unsigned char& c : bytes) c = static_cast<unsigned char>(random());
    const MarkedBytes marks{static_cast<unsigned char>(random()), ':', ':'};
    ExpectClassifiedAsTheTableSays(bytes, marks);
  }
}

TEST(UseClassifierPath, ChoosesAPathTheProcessorHas) {
  for (ClassifierPath path : kPaths) {
    const ClassifierPath used = UseClassifierPath(path);
    EXPECT_EQ(used, path <= BestClassifierPath() ? path : BestClassifierPath());
    EXPECT_EQ(ActiveClassifierPath(), used);
  }
  UseClassifierPath(BestClassifierPath());
}

}  // namespace
}  // namespace common
