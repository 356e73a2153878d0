// SPDX-License-Identifier: MIT
#include "common/base_name.h"

#include "common/charset.h"

namespace common {

// Cuts the word to the limit, then raises a-z in what is left.
std::string BaseNameOf(std::string_view word, size_t max_length) {
  return UpcaseAscii(word.substr(0, max_length));
}

}  // namespace common
