// SPDX-License-Identifier: MIT
// Hints on the common traps of the data files: a text saved as UTF-8, a
// name list whose lines end in LF only.
// A hint looks at the start of the file that the run read, after the run,
// and goes to standard error only: it changes no file, no byte of standard
// output and no exit status.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/filesystem.h"

namespace common {

/// The most bytes at the start of a file that the hints look at: the traps
/// show in the first lines, and a large file is not read a second time.
inline constexpr size_t kHintScanLimit = size_t{64} * 1024;

/// True when `text` is valid UTF-8 and holds at least one multi-byte
/// sequence. A sequence cut off by the end of `text` is passed over, since
/// `text` may be the start of a longer file.
bool LooksLikeUtf8(std::string_view text);

/// True when a line of `text` ends in LF without a CR in front of it.
bool HasLfOnlyLineEnd(std::string_view text);

/// The hint lines (without line end) of umsetzen on its source `name`,
/// whose start is `text`.
std::vector<std::string> SourceHints(const std::string& name, std::string_view text);
/// The hint lines of ruflist on its name list.
std::vector<std::string> NameListHints(const std::string& name, std::string_view text);

/// A file system that passes every call on to another one and keeps a
/// second reader over the first file that it opened for reading, so that a
/// hint reads the very file that the run read, without opening a name again.
class FirstInputKept : public FileSystem {
 public:
  /// `inner` must outlive this object.
  explicit FirstInputKept(FileSystem& inner) : inner_(inner) {}

  std::optional<Reader> OpenRead(const std::string& name) override;
  std::optional<Reader> OpenResolved(const std::string& path, FileInfo& info) override;
  std::optional<Writer> Create(const std::string& name, bool exclusive = false) override {
    return inner_.Create(name, exclusive);
  }
  std::optional<Writer> OpenAppend(const std::string& name) override { return inner_.OpenAppend(name); }
  bool Rename(const std::string& from, const std::string& to) override { return inner_.Rename(from, to); }
  bool Remove(const std::string& name) override { return inner_.Remove(name); }
  bool SameFile(const std::string& a, const std::string& b) override { return inner_.SameFile(a, b); }
  std::string Resolve(const std::string& name) override { return inner_.Resolve(name); }
  std::optional<FileInfo> Inspect(const std::string& path) override { return inner_.Inspect(path); }
  bool RenameResolved(const std::string& from, const std::string& to) override {
    return inner_.RenameResolved(from, to);
  }
  std::optional<TemporaryFile> CreateTemporary(const std::string& beside, unsigned permissions) override {
    return inner_.CreateTemporary(beside, permissions);
  }
  void Finish(TemporaryFile& file) override { inner_.Finish(file); }
  bool PutInPlace(TemporaryFile& file, const std::string& path) override {
    return inner_.PutInPlace(file, path);
  }
  void Discard(TemporaryFile& file) override { inner_.Discard(file); }

  /// The name of that file as the program formed it; empty when none was
  /// opened.
  std::string Name() const;
  /// Its first bytes, at most kHintScanLimit and none from a byte 26 on;
  /// empty when no file was opened. Called once, after the run. The file
  /// is read and closed as every other: a read or close that fails throws
  /// RunError, the run-time error stop.
  std::string Start();

 private:
  /// Keeps a second reader over `reader` when it is the first one opened.
  std::optional<Reader> Keep(std::optional<Reader> reader);

  FileSystem& inner_;
  /// The second reader over the first file opened, from its first byte.
  std::optional<Reader> first_;
};

}  // namespace common
