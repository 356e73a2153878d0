// SPDX-License-Identifier: MIT
#include "syllables/findings.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/testing/memory_io.h"

namespace syllables {
namespace {

// The console bytes formed from the kinds, as silben has always written
// them, and the hints apart.
TEST(Findings, FormTheConsoleLinesAndTheHints) {
  // The hint stands third, between console lines, so the channels must be told apart without
  // upsetting the order on either side.
  const std::vector<Finding> findings{
      Finding(FindingKind::kUnexpectedEnd, 3),
      Finding(FindingKind::kReferenceOutOfRange, 7, -5),
      Finding(FindingKind::kWordClassesMissing, 2, 0, "10"),
      Finding(FindingKind::kReferenceOutOfRange, 12, 1001),
      Finding(FindingKind::kReferenceLinesLeftOut),
      Finding(FindingKind::kDiskError),
  };
  const std::string console =
      "Unerwartetes Dateiende in Regel 3\r\n"
      "regel : 7 nr : -5\r\n"
      "regel : 12 nr : 1001\r\n"
      "weitere regel-Zeilen ausgelassen\r\n"
      "Diskfehler\r\n";
  EXPECT_EQ(ConsoleText(findings), console);
  auto out = std::make_shared<std::string>();
  common::Writer w = common::MemoryWriter(out, "Konsole");
  ConsoleFindings shown(w);
  for (const Finding& f : findings) shown.Take(f);
  // The writer buffers, so its bytes are compared only after the flush.
  w.Flush();
  EXPECT_EQ(*out, console);
  // Only findings[2] belongs to the hints; Take keeps it as data and writes nothing for it on the
  // console.
  EXPECT_EQ(shown.hints, std::vector<Finding>{findings[2]});
  // The name itself holds "%1". Formats are cut into pieces before the arguments go in, so the
  // name must come out as it is and not turn into "2.GRA".
  EXPECT_EQ(HintLines(findings, "%1.GRA"),
            std::vector<std::string>{"Hinweis: in %1.GRA traegt die Regel an Stelle 2 die Nummer 10: die "
                                     "Wortklassen fehlen (grammatik wortklassen), die Silbenzahlen zaehlen "
                                     "falsche Regeln"});
  EXPECT_EQ(CountOf(findings, FindingKind::kReferenceOutOfRange), 2u);
}

TEST(Findings, EveryKindOnceWithItsOwnId) {
  std::set<std::string_view> ids;
  size_t index = 0;
  for (const FindingKindInfo& info : FindingKinds()) {
    // Compares addresses, not contents: KindInfo must give the very entry at that index, which
    // holds only while the table follows the enumeration.
    EXPECT_EQ(&KindInfo(info.kind), &FindingKinds()[index++]);
    // insert gives false in second when the id is already in the set.
    EXPECT_TRUE(ids.insert(info.id).second) << info.id;
    EXPECT_EQ(info.channel == Channel::kHints, info.format.starts_with("Hinweis: ")) << info.id;
  }
}

}  // namespace
}  // namespace syllables
