// SPDX-License-Identifier: MIT
#include "names/printer.h"

#include <cerrno>

#include "common/run_error.h"

namespace names {

Printer OpenPrinter(common::FileSystem& fs, const std::string& path) {
  Printer printer;
  printer.path = path;
  errno = 0;
  printer.channel = fs.OpenAppend(path);
  // The file layer says only that it failed; the system may say why.
  if (!printer.channel) printer.open_error = errno != 0 ? errno : ENXIO;
  return printer;
}

void RefusePrinterOnFile(Printer& printer, common::FileSystem& fs, const std::string& name) {
  if (!printer.channel || !fs.SameFile(printer.path, name)) return;
  // Nothing was written to it yet; closing it cannot lose a byte.
  printer.channel.reset();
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
  printer.channel->Flush();
}

void ClosePrinter(Printer& printer) {
  if (printer.channel) printer.channel->Close();
}

}  // namespace names
