#include "common/console.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <string>

namespace common {

bool LocaleIsUtf8() {
  // Ask the user's locale for its character set, then go back to the "C"
  // locale so that nothing else in the programs depends on it.
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  bool utf8 = codeset != nullptr &&
              (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  std::setlocale(LC_CTYPE, "C");
  return utf8;
}

bool StdoutWantsUtf8() { return ::isatty(STDOUT_FILENO) && LocaleIsUtf8(); }

Writer OpenStdoutConsole() {
  return Writer::ToFd(STDOUT_FILENO, "Standardausgabe", /*owns_fd=*/false, StdoutWantsUtf8());
}

}  // namespace common
