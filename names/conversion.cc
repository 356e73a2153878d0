#include "names/conversion.h"

#include <string_view>

#include "common/charset.h"
#include "common/run_error.h"
#include "names/buffered_line.h"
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

namespace {

ConversionEnd Convert(common::Reader& text, common::Writer& name_file, uint8_t genus,
                      const ListingTargets& listing, bool from_buffer) {
  const bool listed = listing.screen != nullptr || listing.printer != nullptr;
  // Listed records are flushed one by one; their lines take the general path.
  from_buffer = from_buffer && !listed;
  // One record buffer serves every line and is never cleared.
  NameRecord record;
  std::string line;
  for (;;) {
    if (from_buffer) {
      std::string_view run;
      try {
        run = text.Available();
      } catch (const common::RunError&) {
        return ConversionEnd::kReadFailed;
      }
      BufferedEnd end = ConvertBufferedLines(text, run, record, name_file, genus);
      if (end == BufferedEnd::kTextEnded) return ConversionEnd::kComplete;
      if (end == BufferedEnd::kMoreLines) continue;
    }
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
    if (listed) {
      // A listed record stands in the name file already.
      name_file.Flush();
      std::string listed_line = ListingLine(record);
      if (listing.screen != nullptr) {
        listing.screen->Write(listed_line);
        listing.screen->Flush();
      }
      if (listing.printer != nullptr) PrintLine(*listing.printer, listed_line);
    }
    if (OnlyBlanksLeft(text)) return ConversionEnd::kComplete;
  }
}

}  // namespace

ConversionEnd ConvertNames(common::Reader& text, common::Writer& name_file, uint8_t genus,
                           const ListingTargets& listing) {
  return Convert(text, name_file, genus, listing, true);
}

ConversionEnd ConvertNamesLineByLine(common::Reader& text, common::Writer& name_file, uint8_t genus,
                                     const ListingTargets& listing) {
  return Convert(text, name_file, genus, listing, false);
}

}  // namespace names
