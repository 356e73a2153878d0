// SPDX-License-Identifier: MIT
#include "names/conversion.h"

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

// Lists `record`, which the name file holds already, on the targets.
void ListRecord(const NameRecord& record, common::Writer& name_file, const ListingTargets& listing) {
  name_file.Flush();
  std::string line = ListingLine(record);
  if (listing.screen != nullptr) {
    listing.screen->Write(line);
    listing.screen->Flush();
  }
  if (listing.printer != nullptr) PrintLine(*listing.printer, line);
}

}  // namespace

ConversionEnd ConvertNames(common::Reader& text, common::Writer& name_file, uint8_t genus,
                           const ListingTargets& listing) {
  // Listed records are flushed one by one; their lines take the general path.
  const bool listed = listing.screen != nullptr || listing.printer != nullptr;
  // One record buffer serves every line and is never cleared.
  NameRecord record;
  std::string line;
  common::Cursor& in = text.cursor();
  for (;;) {
    if (!listed) {
      try {
        if (in.next == in.end) common::NextSpan(in);
      } catch (const common::RunError&) {
        return ConversionEnd::kReadFailed;
      }
      BufferedEnd end = ConvertBufferedLines(in, record, name_file, genus);
      if (end == BufferedEnd::kTextEnded) return ConversionEnd::kComplete;
      if (end == BufferedEnd::kMoreLines) continue;
    }
    // The general path: one line read on its own.
    try {
      ReadNameLine(in, line);
    } catch (const common::RunError&) {
      return ConversionEnd::kReadFailed;
    }
    common::UpcaseUmlautInPlace(line);
    // The last line of a text counts whatever it begins with.
    if ((line.empty() || !IsNameStart(static_cast<unsigned char>(line[0]))) && !OnlyBlanksLeft(in))
      continue;
    bool stressed = TakeStressMark(line);
    StoreName(record, line, genus, stressed ? kSecondSyllableStressed : kNotStressed);
    AppendRecord(name_file, record);
    if (listed) ListRecord(record, name_file, listing);
    if (OnlyBlanksLeft(in)) return ConversionEnd::kComplete;
  }
}

}  // namespace names
