// SPDX-License-Identifier: MIT
// Runs the name list maker in memory on an arbitrary command line, answers
// and text file, given as three parts separated by NUL bytes. Every name
// file must hold whole 18-byte records with sound fields, and the text file
// must stay as it was. The conversion, with and without a listing, must
// give the records of the plain reference kept for the tests. The hints
// look at a start of the text, without a byte 26. The input decides the
// sizes of the spans in which the text is read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "common/cmdline.h"
#include "common/filesystem.h"
#include "common/testing/memory_filesystem.h"
#include "common/run_error.h"
#include "common/testing/memory_io.h"
#include "common/writer.h"
#include "names/conversion.h"
#include "names/driver.h"
#include "names/hints.h"
#include "names/keyboard.h"
#include "names/testing/reference_conversion.h"
#include "names/testing/string_keyboard.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// Whatever text file name the run forms, it finds the fuzzed text there.
class TextEverywhere : public common::MemoryFileSystem {
 public:
  explicit TextEverywhere(std::string text) : text_(std::move(text)) {}
  common::Result<common::Reader> OpenRead(const std::string& name, common::FileInfo* info) override {
    if (!Get(name)) Set(name, text_);
    read_.insert(name);
    return MemoryFileSystem::OpenRead(name, info);
  }
  const std::string& text() const { return text_; }
  const std::set<std::string>& read() const { return read_; }

 private:
  std::string text_;
  std::set<std::string> read_;
};

std::string Part(const std::string& data, size_t& pos) {
  size_t end = data.find('\0', pos);
  if (end == std::string::npos) end = data.size();
  std::string part = data.substr(pos, end - pos);
  pos = end < data.size() ? end + 1 : end;
  return part;
}

// The name file of converting `text` with gender `genus`, every record
// listed on a screen when `listed`.
std::string NameFile(const std::string& text, uint8_t genus, bool listed) {
  common::Reader in = common::MemoryReader(text, "T.TXT", common::SpanSizesFrom(text));
  auto out = std::make_shared<std::string>();
  common::Writer name_file = common::MemoryWriter(out, "T.NAM");
  auto shown = std::make_shared<std::string>();
  common::Writer screen = common::MemoryWriter(shown, "screen");
  names::ListingTargets listing;
  if (listed) listing.screen = &screen;
  Check(names::ConvertNames(in, name_file, genus, listing) == names::ConversionEnd::kComplete);
  name_file.Close();
  return *out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t pos = 0;
  std::string command_line = Part(input, pos);
  std::string answers = Part(input, pos);
  std::string text = input.substr(pos);

  const uint8_t genus = size % 2 == 0 ? 1 : 2;
  const std::string reference = names::ReferenceNameFile(text, genus);
  Check(NameFile(text, genus, false) == reference);
  Check(NameFile(text, genus, true) == reference);

  TextEverywhere fs(text);
  fs.SetSpanSizes(common::SpanSizesFrom(input));
  const std::string printer = "LPT1";
  fs.Set(printer, "");
  auto screen_text = std::make_shared<std::string>();
  common::Writer screen = common::MemoryWriter(screen_text, "screen");
  names::StreamKeyboard keyboard = names::testing::StringKeyboard(answers);
  names::ListStart seen;
  try {
    int status = names::RunRuflist(common::SplitWords(command_line), keyboard, fs, screen, printer, &seen);
    Check(status == 0);
    screen.Close();
    names::NameListHints(seen);
  } catch (const common::RunError&) {
    // The answers ran out while a key or a line was awaited.
  }

  for (const std::string& name : fs.read()) Check(fs.Get(name) == text);
  Check(text.compare(0, seen.bytes.size(), seen.bytes) == 0);
  Check(seen.bytes.find('\x1A') == std::string::npos);
  Check(!seen.whole || seen.bytes == text.substr(0, text.find('\x1A')));
  for (const auto& [name, content] : fs.Files()) {
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".NAM") != 0) continue;
    if (fs.read().count(name)) continue;
    Check(content.size() % 18 == 0);
    for (size_t r = 0; r < content.size(); r += 18) {
      Check(static_cast<unsigned char>(content[r]) <= 15);
      Check(content[r + 16] == 1 || content[r + 16] == 2);
      Check(content[r + 17] == 1 || content[r + 17] == 2);
    }
  }
  return 0;
}
