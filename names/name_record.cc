// SPDX-License-Identifier: MIT
#include "names/name_record.h"

#include <algorithm>

namespace names {

// Refills a record in place; cutting the name first keeps name_length within 15 and the copy
// inside name_chars.
void StoreName(NameRecord& record, std::string_view name, uint8_t genus, uint8_t betonung) {
  name = name.substr(0, kMaxNameLength);
  record.name_length = static_cast<uint8_t>(name.size());
  std::copy(name.begin(), name.end(), record.name_chars.begin());
  record.genus = genus;
  record.betonung = betonung;
}

}  // namespace names
