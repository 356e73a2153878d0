// SPDX-License-Identifier: MIT
// The token reading of umsetzen and nothing else: the source read twice
// through the translator's token reader, every token taken and dropped. run.sh
// times it beside umsetzen and its I/O floor, to show how much of a run the
// reading of the tokens takes by itself.
//
//   umsetzen_token_pass SOURCE
#include <fcntl.h>

#include <cstdio>
#include <cstring>

#include "common/reader.h"
#include "translator/token_reader.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SOURCE\n", argv[0]);
    return 2;
  }
  unsigned long long characters = 0;
  for (int pass = 0; pass < 2; ++pass) {
    const int fd = ::open(argv[1], O_RDONLY);
    if (fd < 0) {
      std::perror(argv[1]);
      return 1;
    }
    translator::TokenReader source =
        translator::StartTokenReader(common::Reader::FromFd(fd, argv[1]));
    translator::Token token;
    while (translator::NextToken(source, &token)) characters += token.length;
    source.file.Close();
  }
  // Printed, so that the reading cannot be left out.
  std::printf("%llu\n", characters);
  return 0;
}
