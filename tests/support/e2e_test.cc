// SPDX-License-Identifier: MIT
// The test support's own failures say what failed and why, as the system
// said it.
#include "tests/support/e2e.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <string>
#include <system_error>

namespace {

// Makes each helper fail on a path under /nonexistent and compares the whole what() text, so
// operation, path and system reason are all checked; TMPDIR is redirected for the folder case and
// put back after the loop.
TEST(E2eSupport, AFailureCarriesItsReason) {
  const struct {
    const char* what;
    std::function<void()> step;
    std::string message;
  } cases[] = {
      {"temporary folder", [] { e2e::TempDir dir; }, "mkdtemp in /nonexistent/tmp: No such file or directory"},
      {"read", [] { e2e::ReadFile("/nonexistent/x"); }, "cannot read /nonexistent/x: No such file or directory"},
      {"write", [] { e2e::WriteFile("/nonexistent/x", "x"); }, "cannot write /nonexistent/x: No such file or directory"},
  };
  const char* before = std::getenv("TMPDIR");
  // Copied before setenv, which may invalidate the text getenv points to; afterwards `before` only
  // tells a set variable, even an empty one, from an unset one.
  const std::string saved = before != nullptr ? before : "";
  ::setenv("TMPDIR", "/nonexistent/tmp", 1);
  for (const auto& c : cases) {
    try {
      c.step();
      // Not fatal, so the remaining cases run and TMPDIR is still restored.
      ADD_FAILURE() << c.what << ": no exception";
    } catch (const std::system_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.what;
    }
  }
  if (before != nullptr)
    ::setenv("TMPDIR", saved.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}

}  // namespace
