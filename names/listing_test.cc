// SPDX-License-Identifier: MIT
#include "names/listing.h"

#include <gtest/gtest.h>

namespace names {
namespace {

// Checks whole listing lines for names of 0, 4, 6 and 15 characters, where the padding of 20 minus
// the length gives 20, 16, 14 and 5 blanks. Each record is filled twice to show that only
// name_length characters are listed.
TEST(ListingLine, GenusAlwaysStartsInColumn23) {
  struct Case {
    std::string name;
    uint8_t genus, betonung;
    std::string line;
  } cases[] = {
      {"ANNA", 2, 1, "\"ANNA\"" + std::string(16, ' ') + "- genus 2 - betonung 1\r\n"},
      {"MAXIMILIANE-SOP", 1, 2, "\"MAXIMILIANE-SOP\"" + std::string(5, ' ') + "- genus 1 - betonung 2\r\n"},
      {"", 1, 1, "\"\"" + std::string(20, ' ') + "- genus 1 - betonung 1\r\n"},
      {"J\x9ARGEN", 1, 1, "\"J\x9ARGEN\"" + std::string(14, ' ') + "- genus 1 - betonung 1\r\n"},
  };
  for (const Case& c : cases) {
    NameRecord r;
    StoreName(r, "XXXXXXXXXXXXXXX", 0, 0);  // leftovers are never listed
    StoreName(r, c.name, c.genus, c.betonung);
    std::string line = ListingLine(r);
    EXPECT_EQ(line, c.line);
    // find counts from 0, so column 23 is 22: two quotes plus 20 for name and blanks.
    EXPECT_EQ(line.find("- genus"), 22u);
  }
}

}  // namespace
}  // namespace names
