// SPDX-License-Identifier: MIT
// The listing line of a record, the same on the screen and the printer:
// the name in double quotes, blanks up to column 23, "- genus G -
// betonung B", CR LF.
#pragma once

#include <string>

#include "names/name_record.h"

namespace names {

/// The listing line of `record`, its line end included.
std::string ListingLine(const NameRecord& record);

}  // namespace names
