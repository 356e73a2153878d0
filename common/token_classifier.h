// SPDX-License-Identifier: MIT
// A span of text classified once: one bit per byte for the token characters
// of the byte table (IsTokenChar), and one bit per byte for up to three bytes
// that a reader wants to find among them (a comment's opening, say). Sixteen
// bytes at a time with nibble tables where the processor has SSSE3, with
// comparisons where it has SSE2 alone, a byte at a time elsewhere; the path
// is chosen once at run time and agrees with the byte table on every byte
// (token_classifier_test.cc).
#pragma once

#include <cstddef>
#include <cstdint>

namespace common {

/// The ways of classifying a span, from the plainest.
enum class ClassifierPath : uint8_t {
  /// A byte at a time through the byte table: every processor.
  kScalar,
  /// Sixteen bytes at a time by comparisons in SSE2 registers.
  kSse2,
  /// Sixteen bytes at a time by two nibble tables (pshufb).
  kSsse3,
};

/// The fastest path that this processor has.
ClassifierPath BestClassifierPath();

/// The environment variable that, read once before the first
/// classification, makes a program classify by a plainer path than its
/// best: "scalar", or "sse2" where the processor has it. A hook for tests
/// and benchmarks (bench/translator/run.sh times both vector paths).
inline constexpr const char* kClassifierPathVariable = "GW_CLASSIFIER_PATH";

/// The path in use: BestClassifierPath, unless a test or the environment
/// (kClassifierPathVariable) chose another.
ClassifierPath ActiveClassifierPath();

/// Test hook: classifies by `path` from now on, or by the best path when
/// the processor lacks it. Returns the path now in use.
ClassifierPath UseClassifierPath(ClassifierPath path);

/// Up to three byte values whose places a classification marks besides the
/// token characters; unused ones repeat a used one.
struct MarkedBytes {
  unsigned char a = 0;
  unsigned char b = 0;
  unsigned char c = 0;
};

/// How many 64-bit words hold the bits of `n` bytes.
constexpr size_t ClassWords(size_t n) { return (n + 63) / 64; }

/// Classifies the `n` bytes at `p`: bit i % 64 of `token_bits[i / 64]` is
/// set when byte i is a token character, and the same bit of
/// `marked_bits[i / 64]` when it is one of `marks`. Bits past `n` in the
/// last word are 0. Both arrays hold ClassWords(n) words.
void ClassifyTokenBytes(const unsigned char* p, size_t n, const MarkedBytes& marks, uint64_t* token_bits,
                        uint64_t* marked_bits);

/// ClassifyTokenBytes by the given path, which the processor must have.
void ClassifyTokenBytesBy(ClassifierPath path, const unsigned char* p, size_t n, const MarkedBytes& marks,
                          uint64_t* token_bits, uint64_t* marked_bits);

}  // namespace common
