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
    char* room = w.Reserve(n);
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
  w.Write("abcdef");
  try {
    w.Close();
    FAIL() << "no RunError";
  } catch (const RunError& e) {
    EXPECT_EQ(e.file, "m");
  }
  EXPECT_EQ(*out, "abc");
}

TEST(Writer, FullDeviceIsARunError) {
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

TEST(Writer, VerbatimBytesAreNotShownAsCodePage437) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  {
    Writer w = Writer::ToFd(fds[1], "pipe", /*owns_fd=*/true, /*cp437_display=*/true);
    w.Write("z\x84hlen ");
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
  EXPECT_EQ(Cp437ToUtf8("\xB0\xFF"), "\xE2\x96\x91\xC2\xA0");
}

}  // namespace
}  // namespace common
