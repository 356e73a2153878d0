// SPDX-License-Identifier: MIT
#include "grammatik/lsp_framing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace grammatik {
namespace {

// What the reader gives for `input`, fed `step` bytes at a time: each
// frame's body, or "!" for a wrong header.
std::vector<std::string> FramesOf(const std::string& input, size_t step) {
  FrameReader reader;
  std::vector<std::string> out;
  for (size_t i = 0; i < input.size(); i += step) {
    reader.Feed(input.substr(i, step));
    while (auto frame = reader.Next()) out.push_back(frame->ok ? frame->body : "!");
  }
  return out;
}

TEST(FrameReader, CutsFramesWhereverTheBytesBreak) {
  const std::string input = FrameOf("{\"a\":1}") +
                            "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\ncontent-length: 2\r\n\r\n{}" +
                            FrameOf("[\"\xC3\xA4\"]");
  for (size_t step : {size_t{1}, size_t{3}, input.size()})
    EXPECT_EQ(FramesOf(input, step), (std::vector<std::string>{"{\"a\":1}", "{}", "[\"\xC3\xA4\"]"})) << step;
}

TEST(FrameReader, WrongHeadersSkipToTheNextFrame) {
  const struct {
    const char* name;
    std::string input;
    std::vector<std::string> frames;
  } cases[] = {
      {"no length", "Content-Type: x\r\n\r\n{}" + FrameOf("1"), {"!", "1"}},
      {"length no number", "Content-Length: zwei\r\n\r\n{}" + FrameOf("2"), {"!", "2"}},
      {"no colon", "Content-Length 2\r\n\r\n{}" + FrameOf("3"), {"!", "3"}},
      {"garbage before", "xyz\r\n" + FrameOf("4"), {"!", "4"}},
      // Too long: the frame ends where the next header begins.
      {"length too great", "Content-Length: 40\r\n\r\n{}\r\n" + FrameOf("5"), {"{}\r\n", "5"}},
      {"length too great, the next frame at once", "Content-Length: 60\r\n\r\n{\"a\":[\"}\\\"\"]}" + FrameOf("{}"),
       {"{\"a\":[\"}\\\"\"]}", "{}"}},
      // Too short: the rest is no header.
      {"length too small", "Content-Length: 1\r\n\r\n{}" + FrameOf("6"), {"{", "!", "6"}},
      {"LF alone", "Content-Length: 1\n\n7" + FrameOf("8"), {"7", "8"}},
      // A header name holds no control bytes: the next header is found
      // inside the line rather than the line taken for some other header.
      {"control byte in a name", "Content-Length: 3\r\n\r" + std::string(1, '\0') + FrameOf("9"), {"!", "9"}},
      // The length ends inside the next header's name.
      {"length ends in a name", "Content-Length: 5\r\n\r\n\r\n" + FrameOf("10"), {"\r\n", "10"}},
      {"length ends in a name, at once", "Content-Length: 3\r\n\r\n\r\n" + FrameOf("11"), {"\r\n", "11"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FramesOf(c.input, c.input.size()), c.frames) << c.name;
    EXPECT_EQ(FramesOf(c.input, 1), c.frames) << c.name << ", byte by byte";
  }
}

TEST(FrameReader, WaitsForTheWholeContent) {
  FrameReader reader;
  reader.Feed("Content-Length: 4\r\n\r\nab");
  EXPECT_FALSE(reader.Next());
  EXPECT_TRUE(reader.Pending());
  reader.Feed("cd");
  auto frame = reader.Next();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->body, "abcd");
  EXPECT_FALSE(reader.Pending());
}

}  // namespace
}  // namespace grammatik
