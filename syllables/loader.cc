#include "syllables/loader.h"

#include <memory>

#include "syllables/messages.h"
#include "syllables/parts.h"
#include "syllables/threads.h"

namespace syllables {

RuleGraph ReadGrammar(common::Reader& input, common::Writer& console, size_t parts) {
  // An input of unknown size is read in one part.
  const std::optional<uint64_t> size = parts > 1 ? input.Size() : std::nullopt;
  return ReadInParts(input, size.value_or(0), size ? parts : 1, console);
}

std::optional<LoadedGrammar> LoadGrammar(const std::string& base, common::FileSystem& fs,
                                         common::Writer& console, common::Writer& notes) {
  const auto disk_error = [&console] {
    console.Write(kDiskError);
    console.EndLine();
    return std::nullopt;
  };
  // The grammar is opened under its old name and read from there while it
  // is renamed.
  std::optional<common::Reader> input = fs.OpenRead(base + ".GRA");
  if (!input) return disk_error();
  const size_t parts = ThreadsFor(input->Size());
  LoadedGrammar loaded;
  loaded.backup = std::make_unique<BackupRename>(fs, base + ".GRA", base + ".BAK", /*beside=*/parts > 1);
  if (parts == 1 && !loaded.backup->Wait()) return disk_error();
  loaded.graph = ReadGrammar(*input, notes, parts);
  input->Close();
  return loaded;
}

}  // namespace syllables
