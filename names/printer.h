// SPDX-License-Identifier: MIT
// The printer LPT1: a device or file opened for appending, without waiting,
// when the run is to list on it. One that cannot be opened is said nothing
// about until a listing line is to reach it, which then ends the run as a
// printer that is not ready does.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/filesystem.h"
#include "common/writer.h"

namespace names {

/// The printer channel of a run.
struct Printer {
  /// The device or file the listing goes to, as it was named.
  std::string path;
  /// The open channel; empty when it could not be opened.
  std::optional<common::Writer> channel;
  /// Why it could not be opened (an errno value).
  int open_error = 0;
  /// True when it was opened but is the text or the name file of the run.
  bool is_data_file = false;
};

/// Opens `path` for appending, without creating it and without waiting.
Printer OpenPrinter(common::FileSystem& fs, const std::string& path);

/// Takes the printer away when it is the file at `path` (a link to it, or
/// the very file): it then counts as a printer that could not be opened,
/// and the file stays as it is.
void RefusePrinterOnFile(Printer& printer, common::FileSystem& fs, const std::string& path);

/// Writes `line` to the printer and hands it over at once. A printer that
/// could not be opened, or a failing write, throws common::RunError.
void PrintLine(Printer& printer, std::string_view line);

/// Closes the printer channel, if it was opened; a failing close throws
/// common::RunError.
void ClosePrinter(Printer& printer);

}  // namespace names
