// SPDX-License-Identifier: MIT
#include "common/base_name.h"

#include "common/charset.h"

namespace common {

std::optional<std::string> StartWithBaseName(const BaseNameBanner& banner,
                                             const std::vector<std::string>& words, Writer& console) {
  console.Write(banner.word);
  if (words.size() != 1) {
    console.Write(kBaseNameUsage);
    console.EndLine();
    console.Flush();
    return std::nullopt;
  }
  std::string base = UpcaseAscii(std::string_view(words[0]).substr(0, banner.max_length));
  console.WriteVerbatim(base);
  console.Write(banner.from_extension);
  console.Write("  -->  ");
  console.WriteVerbatim(base);
  console.Write(banner.to_extension);
  return base;
}

}  // namespace common
