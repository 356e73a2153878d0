// SPDX-License-Identifier: MIT
#include "common/reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "common/run_error.h"
#include "common/testing/memory_io.h"

namespace common {
namespace {

// Runs readers over memory, temporary files, a pipe and an unreadable descriptor. The larger
// inputs exceed the 65536-byte buffer, so that reading has to cross spans, and parts are compared
// with slices of the data written. Here the byte 0xFF must come back as 255, distinct from the end
// value -1, and the end must repeat.
TEST(Reader, MemoryInputEndsAndStaysAtEnd) {
  Reader r = MemoryReader(std::string("a\xFF"), "x");
  EXPECT_EQ(r.Get(), 'a');
  EXPECT_EQ(r.Get(), 0xFF);
  EXPECT_EQ(r.Get(), kEndOfInput);
  EXPECT_EQ(r.Get(), kEndOfInput);
}

TEST(Reader, FileInputAcrossBufferBoundaries) {
  char path[] = "/tmp/reader_testXXXXXX";
  int fd = mkstemp(path);
  std::string data;
  // 200000 bytes take four fills of the buffer: three of 65536 and one of 3392, if each read is
  // full.
  for (int i = 0; i < 200000; ++i) data.push_back(static_cast<char>(i * 7));
  ssize_t written = write(fd, data.data(), data.size());
  close(fd);
  ASSERT_EQ(written, static_cast<ssize_t>(data.size()));
  Reader r = Reader::FromFd(open(path, O_RDONLY), path);
  std::string back;
  for (int c; (c = r.Get()) != kEndOfInput;) back.push_back(static_cast<char>(c));
  r.Close();
  unlink(path);
  EXPECT_EQ(back, data);
}

// All bytes from the reader's position on.
std::string Rest(Reader& r) {
  std::string rest;
  for (int c; (c = r.Get()) != kEndOfInput;) rest.push_back(static_cast<char>(c));
  return rest;
}

TEST(Reader, PartsReadTheSameInputIndependently) {
  std::string data;
  // i * 13 alone repeats every 256 bytes; adding i / 256 makes a read that is off by 256 show up.
  for (int i = 0; i < 150000; ++i) data.push_back(static_cast<char>(i * 13 + i / 256));
  char path[] = "/tmp/reader_testXXXXXX";
  int fd = mkstemp(path);
  ASSERT_EQ(write(fd, data.data(), data.size()), static_cast<ssize_t>(data.size()));
  close(fd);
  auto memory = std::make_shared<const std::string>(data);
  Reader inputs[] = {Reader::FromFd(open(path, O_RDONLY), path),
                     MemoryReader(memory, "memory", {7, 1, 300})};
  // The open descriptor keeps the file readable without its name, so the parts below cannot depend
  // on opening the path again.
  unlink(path);
  for (Reader& whole : inputs) {
    SCOPED_TRACE(whole.name());
    ASSERT_EQ(whole.Size(), data.size());
    EXPECT_EQ(whole.Get(), static_cast<unsigned char>(data[0]));
    // Parts from a few places, read interleaved with the whole input,
    // which keeps its own position.
    std::optional<Reader> late = whole.PartFrom(100000);
    std::optional<Reader> early = whole.PartFrom(70000);
    // An offset past the end still gives a reader, one that is at its end from the start.
    std::optional<Reader> beyond = whole.PartFrom(data.size() + 5);
    ASSERT_TRUE(late && early && beyond);
    EXPECT_EQ(late->Get(), static_cast<unsigned char>(data[100000]));
    EXPECT_EQ(Rest(*early), data.substr(70000));
    // One byte of this part was taken above, so its rest starts at 100001, untouched by the
    // reading of the other part.
    EXPECT_EQ(Rest(*late), data.substr(100001));
    EXPECT_EQ(Rest(*beyond), "");
    EXPECT_EQ(Rest(whole), data.substr(1));
  }
}

TEST(Reader, CursorCountsOffsetsAcrossSpansAndParts) {
  std::string data;
  for (int i = 0; i < 150000; ++i) data.push_back(static_cast<char>(i * 11));
  char path[] = "/tmp/reader_testXXXXXX";
  int fd = mkstemp(path);
  ASSERT_EQ(write(fd, data.data(), data.size()), static_cast<ssize_t>(data.size()));
  close(fd);
  Reader whole = Reader::FromFd(open(path, O_RDONLY), path);
  unlink(path);
  // 70001 lies beyond the first buffer fill, and the part must count from there and not from 0.
  std::optional<Reader> part = whole.PartFrom(70001);
  ASSERT_TRUE(part);
  for (Reader* r : {&whole, &*part}) {
    Cursor& c = r->cursor();
    const uint64_t start = r == &whole ? 0 : 70001;
    EXPECT_EQ(Offset(c), start);
    std::string back;
    // A byte read through Get moves the same cursor.
    back.push_back(static_cast<char>(r->Get()));
    EXPECT_EQ(Offset(c), start + 1);
    for (;;) {
      // Holds for every span: the offset of its start plus the position in it equals the bytes
      // taken so far, counted from the start offset.
      EXPECT_EQ(c.span_offset + static_cast<uint64_t>(c.next - c.span), start + back.size());
      back.append(Rest(c));
      // Marks the span as read by moving the cursor directly, without Consume.
      c.next = c.end;
      if (!NextSpan(c)) break;
    }
    EXPECT_EQ(back, data.substr(start));
    EXPECT_EQ(Offset(c), data.size());
    // Asking again at the end must give false and leave an empty span.
    EXPECT_FALSE(NextSpan(c));
    EXPECT_EQ(Rest(c), "");
  }
}

TEST(Reader, InputWithoutFixedSizeHasNoParts) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[1]);
  Reader r = Reader::FromFd(ends[0], "pipe");
  // A pipe is no regular file, so Size gives nullopt and PartFrom returns before duplicating the
  // descriptor.
  EXPECT_EQ(r.Size(), std::nullopt);
  EXPECT_FALSE(r.PartFrom(0).has_value());
}

TEST(Reader, FailingReadIsARunError) {
  // A descriptor open for writing only cannot be read.
  Reader r = Reader::FromFd(open("/dev/null", O_WRONLY), "/dev/null");
  // The error is not EINTR, so Refill throws instead of trying again.
  EXPECT_THROW(r.Get(), RunError);
}

}  // namespace
}  // namespace common
