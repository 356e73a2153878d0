#include "names/name_record.h"

#include <algorithm>

namespace names {

void StoreName(NameRecord& record, std::string_view name, uint8_t genus, uint8_t betonung) {
  name = name.substr(0, kMaxNameLength);
  record.name_length = static_cast<uint8_t>(name.size());
  std::copy(name.begin(), name.end(), record.name_chars.begin());
  record.genus = genus;
  record.betonung = betonung;
}

std::array<char, kRecordSize> RecordBytes(const NameRecord& record) {
  std::array<char, kRecordSize> bytes{};
  bytes[0] = static_cast<char>(record.name_length);
  std::copy(record.name_chars.begin(), record.name_chars.end(), bytes.begin() + 1);
  bytes[16] = static_cast<char>(record.genus);
  bytes[17] = static_cast<char>(record.betonung);
  return bytes;
}

}  // namespace names
