// SPDX-License-Identifier: MIT
#include "grammatik/data_files.h"

#include <unistd.h>

#include <array>
#include <filesystem>
#include <utility>

// The data folder as seen from the folder of the installed program, and
// the data folder of the installation, both set by the build.
#ifndef GW_DATA_FROM_BIN
#define GW_DATA_FROM_BIN "../share/grammatikwerkzeuge"
#endif
#ifndef GW_DATA_DIR
#define GW_DATA_DIR "/usr/local/share/grammatikwerkzeuge"
#endif

namespace grammatik {

std::string ProgramPath() {
  std::array<char, 4096> buffer{};
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  // A path that fills the buffer may have been cut: it is not used.
  if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return "";
  return std::string(buffer.data(), static_cast<size_t>(n));
}

std::vector<std::string> DataFolders(const std::string& program_path) {
  std::vector<std::string> folders;
  const std::string folder = common::FolderOf(program_path);
  // The program's path has its links followed, so "bin/.." is the folder
  // above bin.
  const auto beside = [&](const char* relative) {
    return std::filesystem::path(folder + relative + "/").lexically_normal().string();
  };
  if (!folder.empty()) {
    folders.push_back(beside(GW_DATA_FROM_BIN));
    std::string build_tree = beside("../share/grammatikwerkzeuge");
    if (build_tree != folders.back()) folders.push_back(std::move(build_tree));
  }
  folders.emplace_back(GW_DATA_DIR "/");
  return folders;
}

std::string FindDataFile(common::FileSystem& fs, const std::string& program_path, std::string_view name) {
  const std::vector<std::string> folders = DataFolders(program_path);
  for (const std::string& folder : folders) {
    std::string path = folder + std::string(name);
    const common::Result<common::FileInfo> info = fs.Inspect(path);
    if (info && info->regular) return path;
  }
  return folders.back() + std::string(name);
}

}  // namespace grammatik
