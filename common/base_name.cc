// SPDX-License-Identifier: MIT
#include "common/base_name.h"

#include "common/charset.h"

namespace common {

std::string BaseNameOf(std::string_view word, size_t max_length) {
  return UpcaseAscii(word.substr(0, max_length));
}

std::optional<std::string> StartWithBaseName(const BaseNameBanner& banner,
                                             const std::vector<std::string>& words, Writer& console) {
  console.Write(banner.word);
  if (words.size() != 1) {
    console.Write(kBaseNameUsage);
    console.EndLine();
    console.Flush();
    return std::nullopt;
  }
  std::string base = BaseNameOf(words[0], banner.max_length);
  console.WriteVerbatim(base);
  console.Write(banner.from_extension);
  console.Write("  -->  ");
  console.WriteVerbatim(base);
  console.Write(banner.to_extension);
  return base;
}

}  // namespace common
