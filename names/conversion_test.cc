// SPDX-License-Identifier: MIT
#include "names/conversion.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/run_error.h"
#include "common/testing/memory_io.h"
#include "names/name_record.h"
#include "names/testing/reference_conversion.h"

namespace names {
namespace {

common::Reader FromText(const std::string& text, common::SpanSizes spans = {}) {
  return common::MemoryReader(text, "NAMEN.TXT", std::move(spans));
}

// A record as the test names it: the name and its Betonung.
struct Named {
  std::string name;
  int betonung;
  bool operator==(const Named&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Named& n) {
  return os << '"' << n.name << "\"/" << n.betonung;
}

// The records of a name file, checked for whole records of one Genus.
std::vector<Named> Records(const std::string& file, int genus) {
  std::vector<Named> out;
  EXPECT_EQ(file.size() % kRecordSize, 0u);
  for (size_t at = 0; at + kRecordSize <= file.size(); at += kRecordSize) {
    auto length = static_cast<unsigned char>(file[at]);
    EXPECT_LE(length, kMaxNameLength);
    EXPECT_EQ(file[at + 16], genus);
    out.push_back({file.substr(at + 1, length), file[at + 17]});
  }
  return out;
}

std::string Convert(const std::string& text, uint8_t genus = kGenusFeminine) {
  auto out = std::make_shared<std::string>();
  common::Writer name_file = common::MemoryWriter(out, "NAMEN.NAM");
  common::Reader r = FromText(text);
  EXPECT_EQ(ConvertNames(r, name_file, genus, {}), ConversionEnd::kComplete);
  name_file.Close();
  return *out;
}

TEST(Conversion, LinesIntoRecords) {
  struct Case {
    std::string text;
    std::vector<Named> records;
  } cases[] = {
      {"anna\r\nJ\x81rgen\r\n2marie\r\nMA2RIE\r\n",
       {{"ANNA", 1}, {"J\x9ARGEN", 1}, {"MARIE", 2}, {"MARIE", 2}}},
      {"ANNA-2-LENA2", {{"ANNA--LENA2", 2}}},                       // only the first "2" goes
      {"maximiliane-sophie", {{"MAXIMILIANE-SOP", 1}}},
      {"maximiliane-s2ophie", {{"MAXIMILIANE-SOP", 2}}},           // cut after the "2" is out
      {"ANNA  \r\nBERT", {{"ANNA  ", 1}, {"BERT", 1}}},              // trailing blanks stay
      {"\x84nne\r\n\x94mer\r\n\x81lrike", {{"\x8ENNE", 1}, {"\x99MER", 1}, {"\x9ALRIKE", 1}}},
      {"#kommentar\r\n-x\r\n3x\r\n\xE1x\r\n.x\r\nANNA", {{"ANNA", 1}}},  // dropped silently
      {"ANNA\r\n#ENDE\r\n", {{"ANNA", 1}, {"#ENDE", 1}}},            // a last line always counts
      {"ANNA\r\n#ENDE \r\n \t\r\n\x1A" "BERT", {{"ANNA", 1}, {"#ENDE ", 1}}},
      {"", {{"", 1}}},                                               // an empty text
      {"\x1A" "ANNA", {{"", 1}}},
      {"2", {{"", 2}}},
      {"ANNA\r\n\r\n   \r\n\tBERT\r\n", {{"ANNA", 1}, {"BERT", 1}}},   // blanks in front go
      {" ANNA\r\nBERT", {{"BERT", 1}}},                              // only the first line keeps them
      {" ANNA", {{" ANNA", 1}}},
      {"ANNA\r\n\x1A" "BERT\r\n", {{"ANNA", 1}}},                      // 26 ends the text
      {"ANNA\nBERT\nCARLOTTA\n", {{"ANNA\nBERT\nCARLO", 1}}},            // LF alone ends no line
      {"ANNA\rBERT\rCARL", {{"ANNA", 1}, {"BERT", 1}, {"CARL", 1}}},
      {"1ANNA\r\n22\r\n", {{"2", 2}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Records(Convert(c.text), kGenusFeminine), c.records) << c.text;
  }
}

TEST(Conversion, TheRecordBufferKeepsWhatLongerNamesLeft) {
  std::string file = Convert("MARLENE\r\nANNA\r\n", kGenusFeminine);
  ASSERT_EQ(file.size(), 2 * kRecordSize);
  // Bytes the run has not reached yet are 0.
  EXPECT_EQ(file.substr(0, 18), std::string("\x07MARLENE\0\0\0\0\0\0\0\0\x02\x01", 18));
  EXPECT_EQ(file.substr(18), std::string("\x04" "ANNAENE\0\0\0\0\0\0\0\0\x02\x01", 18));
}

TEST(Conversion, ListsEachRecordOnScreenAndPrinterAfterItIsWritten) {
  auto records = std::make_shared<std::string>();
  auto shown = std::make_shared<std::string>();
  auto printed = std::make_shared<std::string>();
  common::Writer name_file = common::MemoryWriter(records, "NAMEN.NAM");
  common::Writer screen = common::MemoryWriter(shown, "Bildschirm");
  Printer printer{"LPT1", common::MemoryWriter(printed, "LPT1"), 0};
  common::Reader text = FromText("anna\r\nbe2rt\r\n");
  ASSERT_EQ(ConvertNames(text, name_file, kGenusMasculine, {&screen, &printer}),
            ConversionEnd::kComplete);
  // Each line reaches the screen and the printer at once, without a flush by the caller.
  std::string listing = "\"ANNA\"                - genus 1 - betonung 1\r\n"
                        "\"BERT\"                - genus 1 - betonung 2\r\n";
  EXPECT_EQ(*shown, listing);
  EXPECT_EQ(*printed, listing);
  EXPECT_EQ(records->size(), 2 * kRecordSize);
}

TEST(Conversion, FailuresAfterARecordKeepTheRecordsBeforeIt) {
  // A printer that could not be opened fails at the first listing line,
  // after the first record has reached the file.
  auto records = std::make_shared<std::string>();
  common::Writer name_file = common::MemoryWriter(records, "NAMEN.NAM");
  Printer absent{"/dev/lp0", std::nullopt, ENOENT};
  common::Reader text = FromText("ANNA\r\nBERT\r\n");
  EXPECT_THROW(ConvertNames(text, name_file, kGenusFeminine, {nullptr, &absent}), common::RunError);
  EXPECT_EQ(records->size(), kRecordSize);

}

TEST(Conversion, AFailingReadEndsTheConversion) {
  auto records = std::make_shared<std::string>();
  common::Writer name_file = common::MemoryWriter(records, "NAMEN.NAM");
  common::Reader unreadable = common::Reader::FromFd(::open("/dev/null", O_WRONLY), "NAMEN.TXT");
  EXPECT_EQ(ConvertNames(unreadable, name_file, kGenusFeminine, {}), ConversionEnd::kReadFailed);
  EXPECT_EQ(*records, "");
}

// The name file of converting `text` with ConvertNames; the conversion
// must read the text to its end.
std::string NameFile(common::Reader text) {
  auto out = std::make_shared<std::string>();
  common::Writer name_file = common::MemoryWriter(out, "NAMEN.NAM");
  EXPECT_EQ(ConvertNames(text, name_file, kGenusMasculine, {}), ConversionEnd::kComplete);
  name_file.Close();
  return *out;
}

// The name file of converting `text` with every record listed: the
// conversion then reads each line on its own.
std::string ListedNameFile(common::Reader text) {
  auto out = std::make_shared<std::string>();
  auto shown = std::make_shared<std::string>();
  common::Writer name_file = common::MemoryWriter(out, "NAMEN.NAM");
  common::Writer screen = common::MemoryWriter(shown, "Bildschirm");
  EXPECT_EQ(ConvertNames(text, name_file, kGenusMasculine, {&screen, nullptr}),
            ConversionEnd::kComplete);
  name_file.Close();
  return *out;
}

// A reader of `text` through a file, so that the text arrives in the
// reader's buffers as it would from a disk.
common::Reader FromFile(const std::string& text) {
  std::string path = testing::TempDir() + "conversion_testXXXXXX";
  int fd = mkstemp(path.data());
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  EXPECT_EQ(lseek(fd, 0, SEEK_SET), 0);
  unlink(path.c_str());
  return common::Reader::FromFd(fd, path);
}

// Names are taken straight from the reader's buffer where the whole line
// lies in it; the records must be those of the plain reference, wherever
// the buffer ends, also in the middle of a line or its end.
TEST(Conversion, LinesFromTheBufferGiveTheRecordsOfTheReference) {
  const std::string kTexts[] = {
      "ANNA\r\nBERT\r\n",
      "ANNA\rBERT\rCARL",
      "MARLENE\r\nANNA\r\nJO\r\n",
      "anna\r\nj\x81rgen\r\n\x84nne\r\n\x94mer\r\n\x8E\x99\x9A\x81\x84\x94\xE1\r\n",
      "ABCDEFGHIJKLMN2OP\r\nABCDEFGHIJKLMNO2P\r\nABCDEFGHIJKLMNOP2Q\r\nABCDEFGHIJKLMNO2\r\n",
      "2ABCDEFGHIJKLMNOPQ\r\nABCDEFGHIJKLMNO\r\nABCDEFGHIJKLMNOP\r\nABCDEFGHIJKLMNOPQ\r\n",
      "ANNA-2-LENA2\r\n22\r\n2\r\nB2\r\nANNA-2-LENA-MARIE-2\r\n",
      std::string("ANNA\r\n\x1A") + "BERT\r\n",
      "ANNA\x1A",
      "ANNA\r\n#ENDE\r\n \t\r\n",
      "ANNA\r\n   \r\n\tBERT  \r\n\r\n",
      "ANNA\r\n BERT\r\n\tCARL\r\n",
      "ANNA\nBERT\nCARLOTTA\r\n",
      "ANNA\r\r\nBERT\r\n",
      "ANNA\r\n#kommentar\r\n-x\r\n3x\r\n\xE1x\r\nBERT",
      "ANNA\r\n-",
      "ANNA\r",
      "ANNA\r\n",
      // Lines kept to 255 characters: a "2" behind them does not count.
      std::string(300, 'x') + "2\r\n" + std::string(250, 'y') + "2zz\r\n" + std::string(40, 'w') + "\r\n",
  };
  // The size of the reader's first load from a file.
  const size_t buffer = FromFile(std::string(1 << 20, 'A')).Available().size();
  for (const std::string& text : kTexts) {
    SCOPED_TRACE(testing::PrintToString(text));
    // The text from its first byte on, all of it in one buffer.
    std::string expected = ReferenceNameFile(text, kGenusMasculine);
    EXPECT_EQ(NameFile(FromText(text)), expected);
    EXPECT_EQ(ListedNameFile(FromText(text)), expected);

    // The text behind a name and a comment line that fill the reader's
    // first load up to where `cut` bytes of the text are in it.
    const std::string head = "MARIE\r\n#";
    ASSERT_GT(buffer, head.size() + text.size() + 2);
    size_t stride = text.size() / 64 + 1;
    for (size_t cut = 0; cut <= text.size(); cut += stride) {
      SCOPED_TRACE(cut);
      std::string whole = head;
      whole.append(buffer - cut - head.size() - 2, '-').append("\r\n").append(text);
      std::string reference = ReferenceNameFile(whole, kGenusMasculine);
      EXPECT_EQ(NameFile(FromFile(whole)), reference);
      EXPECT_EQ(ListedNameFile(FromFile(whole)), reference);
      EXPECT_EQ(NameFile(FromText(whole)), reference);
    }

    // The text in small spans, which end inside names, at a CR before its
    // LF, in runs of blanks.
    for (const common::SpanSizes& spans : {common::SpanSizes{1}, {2}, {3}, {5, 1}, {15}, {16}, {17, 2}}) {
      SCOPED_TRACE(testing::PrintToString(spans));
      EXPECT_EQ(NameFile(FromText(text, spans)), expected);
      EXPECT_EQ(ListedNameFile(FromText(text, spans)), expected);
    }
  }
}

TEST(Conversion, NameStartSet) {
  std::string members;
  for (int c = 0; c < 256; ++c)
    if (IsNameStart(static_cast<unsigned char>(c))) members.push_back(static_cast<char>(c));
  EXPECT_EQ(members, "2ABCDEFGHIJKLMNOPQRSTUVWXYZ\x8E\x99\x9A");
}

}  // namespace
}  // namespace names
