// SPDX-License-Identifier: MIT
// grammatik: the grammar author's front-end to umsetzen and silben.
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/filesystem.h"
#include "common/program.h"
#include "common/standard_descriptors.h"
#include "common/writer.h"
#include "grammatik/commands.h"
#include "grammatik/data_files.h"

int main(int argc, char** argv) {
  // Before anything opens a file: see GuardStandardDescriptors.
  common::GuardStandardDescriptors();
  // Large blocks stay mapped blocks of their own, whatever was freed
  // before: the C library would otherwise raise its threshold when the
  // check frees its large tables, and silben's tables, which grow by
  // remapping their pages, would then grow on the heap by copying, their
  // old blocks left behind.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  common::PosixFileSystem fs("grammatik");
  common::Writer out = common::Writer::ToFd(1, "Standardausgabe", false);
  common::Writer err = common::Writer::ToFd(2, "Standardfehlerausgabe", false);
  const bool utf8 = common::LocaleIsUtf8();
  // grammatik's own diagnostics follow the locale, as compilers' do; the
  // consoles of the three programs stay as they are.
  grammatik::Context context{fs, out, err, utf8, isatty(1) == 1 && utf8, grammatik::ProgramPath()};
  context.err_terminal = isatty(2) == 1;
  const char* no_color = std::getenv("NO_COLOR");
  context.no_color = no_color != nullptr && no_color[0] != '\0';
  return common::RunProgram("grammatik", &err, [&] {
    const int status = grammatik::RunGrammatik(args, context);
    out.Close();
    err.Close();
    return status;
  });
}
