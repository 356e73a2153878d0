// Translates an arbitrary grammar source in memory. Besides running clean,
// every translation must begin with the fixed start rule, end each line with
// CR LF, and come out the same when the run is repeated.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/filesystem.h"
#include "common/testing/memory_filesystem.h"
#include "common/run_error.h"
#include "common/writer.h"
#include "translator/driver.h"

namespace {

struct Outcome {
  int status;
  std::string console;
  std::string grammar;
};

Outcome Translate(const std::string& source) {
  common::MemoryFileSystem fs;
  fs.Set("F.BGR", source);
  auto console_text = std::make_shared<std::string>();
  common::Writer console = common::Writer::ToMemory(console_text, "console");
  int status = translator::RunUmsetzen({"f"}, fs, console);
  console.Close();
  return {status, *console_text, fs.Get("F.GRA").value_or("<none>")};
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string source(reinterpret_cast<const char*>(data), size);
  Outcome first = Translate(source);
  Check(first.status == 0);
  const std::string start = "   1 SATZ 10 : 0 0 0 |\r\n#\r\n\r\n";
  Check(first.grammar.compare(0, start.size(), start) == 0);
  for (size_t i = 0; i < first.grammar.size(); ++i) {
    if (first.grammar[i] == '\n') Check(i > 0 && first.grammar[i - 1] == '\r');
  }
  Check(first.console.size() >= 2 && first.console.compare(first.console.size() - 2, 2, "\r\n") == 0);
  Outcome second = Translate(source);
  Check(second.status == first.status && second.console == first.console &&
        second.grammar == first.grammar);
  return 0;
}
