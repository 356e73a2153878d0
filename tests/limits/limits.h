// SPDX-License-Identifier: MIT
// What the limit tests share: running a program in a fresh folder with a
// time limit and measuring its peak memory.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/faults/spawn.h"
#include "tests/faults/sweep.h"
#include "tests/support/e2e.h"

namespace limits {

#ifdef GW_SANITIZE
/// The sanitizers make every run many times slower and larger.
inline constexpr bool kSanitized = true;
inline constexpr double kTimeLimitSeconds = 240;
#else
inline constexpr bool kSanitized = false;
inline constexpr double kTimeLimitSeconds = 20;
#endif

/// The peak memory that umsetzen and ruflist must stay under, whatever the
/// size of their input.
inline constexpr long kStreamingBoundKb = 16L * 1024;

/// Runs `program` in `dir` and checks that it ended by itself, in time.
inline faults::SpawnResult RunIn(const e2e::TempDir& dir, const std::string& program,
                                 const std::vector<std::string>& args,
                                 const std::string& input = "") {
  faults::SpawnOptions options;
  options.cwd = dir.path();
  options.input = input;
  options.timeout_seconds = kTimeLimitSeconds;
  options.measure_memory = true;
  faults::SpawnResult r = faults::Spawn(program, args, options);
  EXPECT_FALSE(r.timed_out) << program << " ran longer than " << kTimeLimitSeconds << " s";
  EXPECT_EQ(r.status, 0) << "standard error: " << r.err;
  EXPECT_EQ(r.err, "");
  return r;
}

/// Checks the bound on peak memory, in the normal build only.
inline void ExpectPeakUnder(const faults::SpawnResult& r, long bound_kb) {
  if (kSanitized) return;
  EXPECT_LT(r.max_rss_kb, bound_kb) << "peak memory " << r.max_rss_kb << " kB";
}

using faults::Occurrences;

}  // namespace limits
