#include "common/reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/run_error.h"

namespace common {
namespace {

TEST(Reader, MemoryInputEndsAndStaysAtEnd) {
  Reader r = Reader::FromMemory("a\xFF", nullptr, "x");
  EXPECT_EQ(r.Peek(), 'a');
  EXPECT_EQ(r.Get(), 'a');
  EXPECT_EQ(r.Get(), 0xFF);
  EXPECT_EQ(r.Get(), kEndOfInput);
  EXPECT_EQ(r.Peek(), kEndOfInput);
  EXPECT_EQ(r.Get(), kEndOfInput);
}

TEST(Reader, FileInputAcrossBufferBoundaries) {
  char path[] = "/tmp/reader_testXXXXXX";
  int fd = mkstemp(path);
  std::string data;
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

TEST(Reader, FailingReadIsARunError) {
  // A descriptor open for writing only cannot be read.
  Reader r = Reader::FromFd(open("/dev/null", O_WRONLY), "/dev/null");
  EXPECT_THROW(r.Get(), RunError);
}

}  // namespace
}  // namespace common
