// SPDX-License-Identifier: MIT
#include "common/base_name.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/testing/memory_io.h"

namespace common {
namespace {

// The starts of the two programs.
constexpr BaseNameBanner kUmsetzen{"Umsetzen         : ", 130, ".BGR", ".GRA"};
constexpr BaseNameBanner kSilben{"Silben z\x84hlen    : ", 255, ".GRA", ".GRA"};

TEST(StartWithBaseName, BannerUsageAndBaseName) {
  const std::string umsetzen = "Umsetzen         : ";
  const std::string silben = "Silben z\x84hlen    : ";
  const std::string usage = "Parameter: Name der Datei (ohne Extension)\r\n";
  struct Case {
    const char* name;
    const BaseNameBanner* banner;
    std::vector<std::string> words;
    /// The base name returned, or "-" for none.
    std::string base;
    std::string console;
  } cases[] = {
      {"umsetzen", &kUmsetzen, {"beispiel"}, "BEISPIEL", umsetzen + "BEISPIEL.BGR  -->  BEISPIEL.GRA"},
      {"silben", &kSilben, {"kunde"}, "KUNDE", silben + "KUNDE.GRA  -->  KUNDE.GRA"},
      {"umsetzen without a word", &kUmsetzen, {}, "-", umsetzen + usage},
      {"umsetzen with two words", &kUmsetzen, {"a", "b"}, "-", umsetzen + usage},
      {"silben without a word", &kSilben, {}, "-", silben + usage},
      {"silben with two words", &kSilben, {"a", "b"}, "-", silben + usage},
      // Only a-z are raised: the umlauts, digits, a folder and an
      // extension stay as they are.
      {"umlauts kept", &kSilben, {"b\x84r\\gram1.bgr"}, "B\x84R\\GRAM1.BGR",
       silben + "B\x84R\\GRAM1.BGR.GRA  -->  B\x84R\\GRAM1.BGR.GRA"},
      {"umsetzen cuts at 130", &kUmsetzen, {std::string(130, 'a') + "bc"}, std::string(130, 'A'),
       umsetzen + std::string(130, 'A') + ".BGR  -->  " + std::string(130, 'A') + ".GRA"},
      {"silben cuts at 255", &kSilben, {std::string(255, 'k') + "x"}, std::string(255, 'K'),
       silben + std::string(255, 'K') + ".GRA  -->  " + std::string(255, 'K') + ".GRA"},
      {"silben keeps 131", &kSilben, {std::string(131, 'k')}, std::string(131, 'K'),
       silben + std::string(131, 'K') + ".GRA  -->  " + std::string(131, 'K') + ".GRA"},
  };
  for (const Case& c : cases) {
    auto out = std::make_shared<std::string>();
    Writer console = MemoryWriter(out, "Konsole");
    const std::optional<std::string> base = StartWithBaseName(*c.banner, c.words, console);
    console.Flush();
    EXPECT_EQ(base.value_or("-"), c.base) << c.name;
    EXPECT_EQ(*out, c.console) << c.name;
  }
}

// On a console that shows code page 437 as UTF-8 the banner word is
// converted, while the name, which came in the terminal's own encoding,
// goes out as it came.
TEST(StartWithBaseName, ShowsTheNameAsItCame) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  {
    Writer console = Writer::ToFd(fds[1], "pipe", /*owns_fd=*/true, Cp437ToUtf8);
    EXPECT_EQ(StartWithBaseName(kSilben, {"b\xC3\xA4r"}, console), "B\xC3\xA4R");
    console.Close();
  }
  char buf[256];
  const ssize_t n = read(fds[0], buf, sizeof buf);
  close(fds[0]);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), "Silben z\xC3\xA4hlen    : B\xC3\xA4R.GRA  -->  B\xC3\xA4R.GRA");
}

}  // namespace
}  // namespace common
