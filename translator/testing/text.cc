// SPDX-License-Identifier: MIT
#include "translator/testing/text.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace translator::testing {

// Supplies the tests with input: fixed lines and tokens, generated sources, file-backed readers
// and span sizes. The generators step the same recurrence from a seed, so equal arguments repeat
// the same output.
std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

Token TokenOf(std::string_view text) {
  Token token;
  token.length = std::min(text.size(), kMaxTokenLength);
  std::memcpy(token.held, text.data(), token.length);
  return token;
}

std::string MixedText(uint64_t seed, size_t size) {
  uint64_t state = seed;
  auto next = [&state](uint32_t below) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state >> 33) % below;
  };
  const std::string letters = "aZ09_%:!+,-.|$&^\x81\x84\x8E\x94\x99\x9A\xE1";
  // The explicit length keeps the zero byte, which would otherwise end the string.
  const std::string separators(" \r\n\t)}\x1A\0;\xFF", 10);
  std::string text;
  while (text.size() < size) {
    uint32_t kind = next(100);
    // Twelve in a hundred draws give 30 to 199 characters, crossing the 130 that a token keeps.
    size_t length = kind < 12 ? 30 + next(170) : 1 + next(12);
    if (kind < 3) {
      text += "{" + std::string(next(3000), 'k') + "}";
      length = 0;
    } else if (kind < 6) {
      text += "(";
    } else if (kind < 9) {
      text += "#";
      length = next(3) == 0 ? 1 : 0;
    }
    // Taken after any "(" or "#" prefix. The replacement below starts one past it and needs a
    // length above 1, or `next` would divide by zero.
    const size_t start = text.size();
    for (size_t i = 0; i < length; ++i) text.push_back(letters[next(static_cast<uint32_t>(letters.size()))]);
    // Now and then a "(" or "#" inside the token.
    if (length > 1 && next(8) == 0) text[start + 1 + next(static_cast<uint32_t>(length - 1))] = next(2) == 0 ? '(' : '#';
    size_t blanks = 1 + (next(16) == 0 ? next(200) : 0);
    for (size_t i = 0; i < blanks; ++i)
      text.push_back(separators[next(static_cast<uint32_t>(separators.size()))]);
  }
  // Ends the text inside an open comment.
  return text + "{ x";
}

common::Reader FileReaderOf(const std::string& text) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) std::abort();
  std::fwrite(text.data(), 1, text.size(), file);
  std::fflush(file);
  // The duplicate keeps the temporary file open after `fclose`. It shares the file position, which
  // the writing left at the end, hence the seek back.
  const int fd = dup(fileno(file));
  std::fclose(file);
  lseek(fd, 0, SEEK_SET);
  return common::Reader::FromFd(fd, "T.BGR");
}

common::SpanSizes SmallSpans(uint64_t seed) {
  common::SpanSizes sizes(997);
  uint64_t state = seed;
  for (size_t& size : sizes) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const uint32_t draw = static_cast<uint32_t>(state >> 33);
    // Sizes are never 0: a draw of 304 gives 1 + 4 = 5, a draw of 20 gives 1 + 3 = 4.
    size = draw % 8 == 0 ? 1 + draw % 300 : 1 + draw % 17;
  }
  return sizes;
}

const std::string& MemoryConsole::Text() {
  writer.Flush();
  return *text;
}

}  // namespace translator::testing
