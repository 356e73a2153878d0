#include "syllables/loader.h"

#include <exception>
#include <memory>
#include <system_error>
#include <thread>

#include "syllables/messages.h"
#include "syllables/parts.h"
#include "syllables/scanner.h"
#include "syllables/threads.h"
#include "syllables/walk.h"

namespace syllables {

RuleGraph ReadGrammar(common::Reader& input, common::Writer& console, size_t parts) {
  const std::optional<uint64_t> size = parts > 1 ? input.Size() : std::nullopt;
  if (size) return ReadInParts(input, *size, parts, console);
  RuleGraph graph;
  Scanner s;
  s.input = &input;
  Walk walk{s, graph};
  walk.Start(0);
  const WalkStop stop = walk.Go();
  // The walk ends only where the input does.
  graph.text_size = ScanOffset(s);
  if (graph.references.size() > kMaxTableEntries) TablesFull();
  ReportEnd(stop, walk.rule, console);
  return graph;
}

std::optional<RuleGraph> LoadGrammar(const std::string& base, common::FileSystem& fs,
                                     common::Writer& console) {
  const std::string grammar = base + ".GRA";
  const std::string backup = base + ".BAK";
  const auto disk_error = [&console] {
    console.Write(kDiskError);
    console.EndLine();
    return std::nullopt;
  };
  // The grammar is opened under its old name and read from there while it
  // is renamed. The rename replaces the old backup, whose pages the system
  // then frees; for a large file that takes a while, so it goes on beside
  // the reading.
  std::optional<common::Reader> input = fs.OpenRead(grammar);
  if (!input) return disk_error();
  const size_t parts = ThreadsFor(input->Size());
  bool renamed = false;
  std::thread renaming;
  if (parts > 1) {
    try {
      renaming = std::thread([&] { renamed = fs.Rename(grammar, backup); });
    } catch (const std::system_error&) {
    }
  }
  if (!renaming.joinable() && !(renamed = fs.Rename(grammar, backup))) return disk_error();
  // What the reading has to say waits until the rename has been seen to
  // work.
  auto said = std::make_shared<std::string>();
  common::Writer notes = common::Writer::ToMemory(said, console.name());
  std::optional<RuleGraph> graph;
  try {
    graph = ReadGrammar(*input, notes, parts);
    input->Close();
  } catch (...) {
    if (renaming.joinable()) renaming.join();
    throw;
  }
  if (renaming.joinable()) renaming.join();
  if (!renamed) return disk_error();
  notes.Flush();
  console.Write(*said);
  return graph;
}

}  // namespace syllables
