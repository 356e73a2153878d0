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

namespace common {
namespace {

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
                                terminal && LocaleIsUtf8());
  console.SetLineFlush(terminal);
  return console;
}

void ShowHints(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    std::string out = line + "\n";
    size_t done = 0;
    while (done < out.size()) {
      ssize_t n = ::write(STDERR_FILENO, out.data() + done, out.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }
}

}  // namespace common
