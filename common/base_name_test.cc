// SPDX-License-Identifier: MIT
#include "common/base_name.h"

#include <gtest/gtest.h>

#include <string>

namespace common {
namespace {

TEST(BaseNameOf, RaisesOnlyAToZAndCuts) {
  const struct {
    const char* name;
    std::string word;
    size_t max_length;
    std::string base;
  } cases[] = {
      {"raised", "beispiel", 130, "BEISPIEL"},
      // Only a-z are raised: the umlauts, digits, a folder and an
      // extension stay as they are.
      {"umlauts kept", "b\x84r\\gram1.bgr", 255, "B\x84R\\GRAM1.BGR"},
      {"cut at 130", std::string(130, 'a') + "bc", 130, std::string(130, 'A')},
      {"cut at 255", std::string(255, 'k') + "x", 255, std::string(255, 'K')},
      {"131 kept", std::string(131, 'k'), 255, std::string(131, 'K')},
  };
  for (const auto& c : cases) EXPECT_EQ(BaseNameOf(c.word, c.max_length), c.base) << c.name;
}

}  // namespace
}  // namespace common
