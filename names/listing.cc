// SPDX-License-Identifier: MIT
#include "names/listing.h"

#include "common/decimal.h"

namespace names {
namespace {

// Appends `n` in decimal to `line`.
void AppendDecimal(std::string& line, int n) {
  char digits[common::kMaxDecimalLength];
  line.append(digits, common::PutDecimal(digits, n));
}

}  // namespace

std::string ListingLine(const NameRecord& record) {
  std::string line;
  line.reserve(48);
  line.push_back('"');
  line.append(record.name());
  line.push_back('"');
  // "- genus " begins in column 23 whatever the length of the name.
  line.append(20 - record.name_length, ' ');
  line.append("- genus ");
  AppendDecimal(line, record.genus);
  line.append(" - betonung ");
  AppendDecimal(line, record.betonung);
  line.append("\r\n");
  return line;
}

}  // namespace names
