// SPDX-License-Identifier: MIT
#include "names/name_record.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/run_error.h"
#include "common/testing/memory_io.h"

namespace names {
namespace {

// The 18 bytes of `r` as they stand in the file, field by field.
std::string Bytes(const NameRecord& r) {
  // Building the bytes from the fields, not from the struct's memory, gives AppendRecord's raw
  // copy an independent check.
  std::string bytes(1, static_cast<char>(r.name_length));
  bytes.append(r.name_chars.data(), r.name_chars.size());
  bytes.push_back(static_cast<char>(r.genus));
  bytes.push_back(static_cast<char>(r.betonung));
  return bytes;
}

TEST(NameRecord, StoreLeavesTheBytesBehindTheName) {
  NameRecord buffer;
  EXPECT_EQ(Bytes(buffer), std::string(18, '\0'));
  // Of these 18 characters 15 fit, so the length byte becomes 15 (0x0F) and "HIE" is dropped.
  StoreName(buffer, "MAXIMILIANE-SOPHIE", kGenusMasculine, kSecondSyllableStressed);
  EXPECT_EQ(Bytes(buffer), "\x0FMAXIMILIANE-SOP\x01\x02");
  StoreName(buffer, "ANNA", kGenusFeminine, kNotStressed);
  // The literal is split because a hex escape would also swallow the A behind it.
  EXPECT_EQ(Bytes(buffer), "\x04" "ANNAMILIANE-SOP\x02\x01");
  EXPECT_EQ(buffer.name(), "ANNA");
  StoreName(buffer, "", kGenusFeminine, kNotStressed);
  // The explicit 18 is needed: without it the string would end at the leading zero byte.
  EXPECT_EQ(Bytes(buffer), std::string("\0ANNAMILIANE-SOP\x02\x01", 18));
}

TEST(NameRecord, AppendWritesTheEighteenBytes) {
  auto file = std::make_shared<std::string>();
  common::Writer w = common::MemoryWriter(file, "NAMEN.NAM", 30);
  NameRecord r;
  StoreName(r, "ANNA", kGenusFeminine, kNotStressed);
  AppendRecord(w, r);
  // Records may still sit in the writer's buffer, so the file is compared only after a flush.
  w.Flush();
  EXPECT_EQ(*file, Bytes(r));
  AppendRecord(w, r);
  EXPECT_THROW(w.Flush(), common::RunError);  // 12 bytes of room left
}

}  // namespace
}  // namespace names
