#include "names/conversion.h"

#include "common/charset.h"
#include "common/run_error.h"
#include "names/listing.h"
#include "names/name_record.h"
#include "names/name_text.h"

namespace names {

bool IsNameStart(unsigned char c) {
  // Ä Ö Ü in code page 437.
  return c == '2' || (c >= 'A' && c <= 'Z') || c == 142 || c == 153 || c == 154;
}

bool TakeStressMark(std::string& line) {
  size_t mark = line.find('2');
  if (mark == std::string::npos) return false;
  line.erase(mark, 1);
  return true;
}

ConversionEnd ConvertNames(common::Reader& text, common::Writer& name_file, uint8_t genus,
                           const ListingTargets& listing) {
  // One record buffer serves every line and is never cleared.
  NameRecord record;
  std::string line;
  for (;;) {
    try {
      ReadNameLine(text, line);
    } catch (const common::RunError&) {
      return ConversionEnd::kReadFailed;
    }
    common::UpcaseUmlautInPlace(line);
    // The last line of a text counts whatever it begins with.
    if ((line.empty() || !IsNameStart(static_cast<unsigned char>(line[0]))) && !OnlyBlanksLeft(text))
      continue;
    bool stressed = TakeStressMark(line);
    StoreName(record, line, genus, stressed ? kSecondSyllableStressed : kNotStressed);
    AppendRecord(name_file, record);
    if (listing.screen != nullptr || listing.printer != nullptr) {
      // A listed record stands in the name file already.
      name_file.Flush();
      std::string listed = ListingLine(record);
      if (listing.screen != nullptr) {
        listing.screen->Write(listed);
        listing.screen->Flush();
      }
      if (listing.printer != nullptr) PrintLine(*listing.printer, listed);
    }
    if (OnlyBlanksLeft(text)) return ConversionEnd::kComplete;
  }
}

}  // namespace names
