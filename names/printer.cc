// SPDX-License-Identifier: MIT
#include "names/printer.h"

#include <cerrno>
#include <utility>

#include "common/run_error.h"

namespace names {

// Carries the listing channel from opening to closing, keeping a failed open as state instead of
// raising it. RefusePrinterOnFile has to run before the first PrintLine, while dropping the
// channel loses nothing. Only PrintLine turns a missing channel into an error.
Printer OpenPrinter(common::FileSystem& fs, const std::string& path) {
  Printer printer;
  printer.path = path;
  common::Result<common::Writer> channel = fs.OpenDevice(path);
  if (channel) {
    printer.channel = std::move(*channel);
  } else {
    printer.open_error = channel.error();
  }
  return printer;
}

void RefusePrinterOnFile(Printer& printer, common::FileSystem& fs, const std::string& path) {
  if (!printer.channel) return;
  const common::Result<common::FileInfo> device = fs.Inspect(printer.path);
  const common::Result<common::FileInfo> file = fs.Inspect(path);
  // When either path cannot be inspected, the printer stays open.
  if (!device || !file || !common::SameFile(*device, *file)) return;
  // Nothing was written to it yet; closing it cannot lose a byte.
  printer.channel.reset();
  // PrintLine passes this on, and no system call failed here, so there is no errno to report.
  printer.open_error = 0;
  printer.is_data_file = true;
}

void PrintLine(Printer& printer, std::string_view line) {
  if (!printer.channel) {
    common::ThrowRunError(
        "Schreiben", printer.is_data_file ? printer.path + " (Text- oder Namensdatei)" : printer.path,
        printer.open_error);
  }
  printer.channel->Write(line);
  // Flushing per line makes a write failure surface at the line that caused it.
  printer.channel->Flush();
}

void ClosePrinter(Printer& printer) {
  if (printer.channel) printer.channel->Close();
}

}  // namespace names
