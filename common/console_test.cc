// SPDX-License-Identifier: MIT
#include "common/console.h"

#include <gtest/gtest.h>

namespace common {
namespace {

TEST(LocaleNameIsUtf8, TheCodesetDecides) {
  struct Case {
    const char* name;
    bool utf8;
  };
  const Case cases[] = {
      {"de_DE.UTF-8", true},   {"de_DE.utf8", true},     {"C.UTF-8", true},
      {"de_DE.UTF-8@euro", true}, {"de_DE.Utf8", true},  {"de_DE", false},
      {"de_DE.ISO-8859-1", false}, {"de_DE@utf8", false}, {"C", false},
      {"", false},             {nullptr, false},         {"de_DE.UTF-16", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LocaleNameIsUtf8(c.name), c.utf8) << (c.name ? c.name : "null");
}

}  // namespace
}  // namespace common
