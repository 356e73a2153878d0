// SPDX-License-Identifier: MIT
// The conversion of a text of names into records: one record per name
// line, the name in capitals, a "2" in it marking a stressed second
// syllable, each record listed on request.
#pragma once

#include <cstdint>
#include <string>

#include "common/reader.h"
#include "common/writer.h"
#include "names/printer.h"

namespace names {

/// True for the characters with which a line must begin to count as a
/// name line: "2", A to Z, Ä Ö Ü. Lines are upper-cased before the test.
bool IsNameStart(unsigned char c);

/// Takes the stress mark, the first "2", out of `line`; every further "2"
/// stays part of the name. True when there was one: the name's second
/// syllable is stressed.
bool TakeStressMark(std::string& line);

/// Where the records of a run are listed.
struct ListingTargets {
  /// The screen, when every record is listed there (/T); null otherwise.
  common::Writer* screen = nullptr;
  /// The printer, when every record is listed there too (/D); null otherwise.
  Printer* printer = nullptr;
};

/// How a conversion ended.
enum class ConversionEnd {
  /// Every line of the text up to its end was read.
  kComplete,
  /// A line could not be read; the records before it are in the file.
  kReadFailed,
};

/// Reads `text` line by line and appends one record of gender `genus` per
/// name line to `name_file`, listing each on the targets. Lines that do not
/// begin with a name character are dropped, except the last of the text.
/// A failing record write, listing or end-of-text test throws
/// common::RunError.
ConversionEnd ConvertNames(common::Reader& text, common::Writer& name_file, uint8_t genus,
                           const ListingTargets& listing);

}  // namespace names
