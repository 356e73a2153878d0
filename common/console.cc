// SPDX-License-Identifier: MIT
#include "common/console.h"


#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "common/charset.h"
#include "common/printable.h"

namespace common {
namespace {

// Code page 437, bytes 128 to 255, as Unicode code points.
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

void AppendUtf8(std::string& out, unsigned char c) {
  if (c < 128) {
    out.push_back(static_cast<char>(c));
    return;
  }
  unsigned cp = kCp437High[c - 128];
  if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// The locale name that setlocale(LC_CTYPE, "") looks at: the first of
// LC_ALL, LC_CTYPE and LANG that is set and not empty.
const char* CtypeLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return nullptr;
}

}  // namespace

void AppendCp437AsUtf8(std::string& out, std::string_view s) {
  // Runs of ASCII, most of any text, are taken whole.
  for (size_t i = 0; i < s.size();) {
    size_t end = i;
    while (end < s.size() && static_cast<unsigned char>(s[end]) < 128) ++end;
    out.append(s.data() + i, end - i);
    if (end < s.size()) AppendUtf8(out, static_cast<unsigned char>(s[end++]));
    i = end;
  }
}

std::string Cp437ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  AppendCp437AsUtf8(out, s);
  return out;
}

bool LocaleNameIsUtf8(const char* name) {
  if (name == nullptr) return false;
  // language_TERRITORY.codeset@modifier
  std::string_view rest(name);
  size_t dot = rest.find('.');
  if (dot == std::string_view::npos) return false;
  rest.remove_prefix(dot + 1);
  std::string_view codeset = rest.substr(0, rest.find('@'));
  return EqualIgnoringAsciiCase(codeset, "UTF-8") || EqualIgnoringAsciiCase(codeset, "utf8");
}

bool LocaleIsUtf8() {
  // Ask the user's locale for its character set, then go back to the "C"
  // locale so that nothing else in the programs depends on it. A locale
  // that is named but not installed still says what the terminal shows.
  if (std::setlocale(LC_CTYPE, "") == nullptr) return LocaleNameIsUtf8(CtypeLocaleName());
  const char* codeset = nl_langinfo(CODESET);
  bool utf8 = codeset != nullptr &&
              (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  std::setlocale(LC_CTYPE, "C");
  return utf8;
}

Writer OpenStdoutConsole() {
  bool terminal = ::isatty(STDOUT_FILENO) == 1;
  Writer console = Writer::ToFd(STDOUT_FILENO, "Standardausgabe", /*owns_fd=*/false,
                                terminal && LocaleIsUtf8() ? Cp437ToUtf8 : nullptr);
  console.SetLineFlush(terminal);
  return console;
}

void ShowHints(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    if (!WriteStderrLine(line)) return;
}

}  // namespace common
