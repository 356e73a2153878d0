// SPDX-License-Identifier: MIT
#include "common/printable.h"

#include <gtest/gtest.h>

namespace common {
namespace {

TEST(Printable, ShowsControlBytesInOctalAndKeepsTheRest) {
  struct Case {
    std::string_view in, out;
  };
  const Case cases[] = {
      {"NAME.GRA", "NAME.GRA"},
      {"\033]0;pwned\007.GRA", "\\033]0;pwned\\007.GRA"},
      {std::string_view("a\0b", 3), "a\\000b"},
      {"\x1f\x7f\x80\xe4 ~", "\\037\\177\x80\xe4 ~"},
      {"\r\n", "\\015\\012"},
  };
  for (const Case& c : cases) EXPECT_EQ(Printable(c.in), c.out) << c.out;
}

}  // namespace
}  // namespace common
