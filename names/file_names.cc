// SPDX-License-Identifier: MIT
#include "names/file_names.h"

#include "common/charset.h"

namespace names {
namespace {

// Derives the text file's name from the typed one and the name file's name from that result,
// cutting each to 100 characters.
std::string Bounded(std::string s) {
  if (s.size() > kMaxFileNameLength) s.resize(kMaxFileNameLength);
  return s;
}

}  // namespace

std::string TextFileName(std::string_view typed) {
  // Cut before the search, so a "." behind the 100th character does not count.
  std::string name = Bounded(std::string(typed));
  if (name.find('.') == std::string::npos) name = Bounded(name + ".TXT");
  return common::UpcaseUmlaut(name);
}

std::string NameFileName(std::string_view text_file_name) {
  std::string name(text_file_name);
  size_t dot = name.find('.');
  // erase stops at the end of the string: A.B loses just ".B".
  if (dot != std::string::npos) name.erase(dot, 4);
  return Bounded(name + ".NAM");
}

}  // namespace names
