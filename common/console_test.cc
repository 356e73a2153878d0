// SPDX-License-Identifier: MIT
#include "common/console.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "common/writer.h"

namespace common {
namespace {

// Checks the codeset rule for locale names, and the code page 437 display both by itself and as a
// Writer applies it on the way into a pipe.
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

TEST(Console, VerbatimBytesAreNotShownAsCodePage437) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  {
    // The writer owns the write end, so the test itself closes only the read end.
    Writer w = Writer::ToFd(fds[1], "pipe", /*owns_fd=*/true, Cp437ToUtf8);
    w.Write("z\x84hlen ");
    // Converted, the bytes C3 A4 would come out as U+251C and U+00F1.
    w.WriteVerbatim("b\xC3\xA4r");
    w.Write(" \x84");
    w.Close();
  }
  char buf[64];
  ssize_t n = read(fds[0], buf, sizeof buf);
  close(fds[0]);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), "z\xC3\xA4hlen b\xC3\xA4r \xC3\xA4");
}

TEST(Cp437ToUtf8, ShowsHighBytesAndKeepsControlBytes) {
  EXPECT_EQ(Cp437ToUtf8("Silben z\x84hlen\a\r\n"), "Silben z\xC3\xA4hlen\a\r\n");
  EXPECT_EQ(Cp437ToUtf8("\x8E\x99\x9A\xE1"), "\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F");
  // B0 is U+2591, past 0x7FF, and takes three bytes; FF is U+00A0 and takes two.
  EXPECT_EQ(Cp437ToUtf8("\xB0\xFF"), "\xE2\x96\x91\xC2\xA0");
}

}  // namespace
}  // namespace common
