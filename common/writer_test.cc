// SPDX-License-Identifier: MIT
#include "common/writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/run_error.h"
#include "common/testing/memory_io.h"

namespace common {
namespace {

// Exercises the writer against memory, a string and a full device. Since bytes wait in the buffer,
// the tests look at the output only after Close or a line flush, or before it to show that nothing
// has gone out yet. Failures likewise surface at Close, not at the Write that caused them.
TEST(Writer, MemoryOutputWithNumbersAndLineEnds) {
  auto out = std::make_shared<std::string>();
  Writer w = MemoryWriter(out, "m");
  w.Write("a");
  w.WriteNumber(-32768);
  w.Put(' ');
  w.WriteNumber(0);
  w.EndLine();
  w.Close();
  EXPECT_EQ(*out, "a-32768 0\r\n");
}

TEST(Writer, ReservedRoomKeepsTheOrderAcrossFlushes) {
  auto out = std::make_shared<std::string>();
  Writer w = MemoryWriter(out, "m");
  std::string expected;
  // Reservations of every size up to the largest, so that some of them
  // need the buffer flushed first.
  for (size_t n : {size_t{1}, size_t{7}, Writer::kMaxReserve, size_t{100}, Writer::kMaxReserve - 3}) {
    // After 1 and 7 bytes, each with its "|", 10 are buffered, so the largest reservation must
    // flush. It fills the buffer exactly, and the next "|" flushes again.
    char* room = w.Reserve(n);
    // The pattern starts at a letter that depends on `n`, so swapped or repeated blocks would
    // show.
    for (size_t i = 0; i < n; ++i) room[i] = static_cast<char>('a' + (n + i) % 26);
    w.Commit(n);
    for (size_t i = 0; i < n; ++i) expected.push_back(static_cast<char>('a' + (n + i) % 26));
    w.Write("|");
    expected += "|";
  }
  w.Close();
  EXPECT_EQ(*out, expected);
}

TEST(Writer, FullMemoryKeepsWhatFitsAndFails) {
  auto out = std::make_shared<std::string>();
  Writer w = MemoryWriter(out, "m", 3);
  // Six bytes against room for three: the sink's short count becomes the error.
  w.Write("abcdef");
  try {
    w.Close();
    FAIL() << "no RunError";
  } catch (const RunError& e) {
    EXPECT_EQ(e.file, "m");
  }
  EXPECT_EQ(*out, "abc");
}

TEST(Writer, StringOutputAppendsToWhatIsThere) {
  std::string text = "kept ";
  Writer w = Writer::ToString(text, "s");
  w.Write("and new");
  EXPECT_EQ(text, "kept ");
  w.Close();
  EXPECT_EQ(text, "kept and new");
}

TEST(Writer, FullDeviceIsARunError) {
  // On Linux this device opens normally but refuses every write with ENOSPC.
  Writer w = Writer::ToFd(open("/dev/full", O_WRONLY), "/dev/full", true);
  w.Write("x");
  EXPECT_THROW(w.Close(), RunError);
}

TEST(Writer, LineFlushHandsOverEachLine) {
  auto out = std::make_shared<std::string>();
  Writer w = MemoryWriter(out, "m");
  w.SetLineFlush(true);
  w.Write("Umsetzen : ");
  EXPECT_EQ(*out, "");
  w.EndLine();
  EXPECT_EQ(*out, "Umsetzen : \r\n");
}

}  // namespace
}  // namespace common
