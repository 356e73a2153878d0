#include "names/listing.h"

namespace names {

std::string ListingLine(const NameRecord& record) {
  std::string line;
  line.reserve(48);
  line.push_back('"');
  line.append(record.name());
  line.push_back('"');
  // "- genus " begins in column 23 whatever the length of the name.
  line.append(20 - record.name_length, ' ');
  line.append("- genus ");
  line.append(std::to_string(record.genus));
  line.append(" - betonung ");
  line.append(std::to_string(record.betonung));
  line.append("\r\n");
  return line;
}

}  // namespace names
