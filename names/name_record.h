// SPDX-License-Identifier: MIT
// The name file NAME.NAM: 18-byte records one after another from byte 0,
// no header, no trailer, no count.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "common/writer.h"

namespace names {

/// Size of one record in the name file.
inline constexpr size_t kRecordSize = 18;
/// Room for the name's characters in a record.
inline constexpr size_t kMaxNameLength = 15;

/// Genus of a masculine name (the user chose M).
inline constexpr uint8_t kGenusMasculine = 1;
/// Genus of a feminine name (the user chose W).
inline constexpr uint8_t kGenusFeminine = 2;
/// Betonung of a name whose second syllable is stressed.
inline constexpr uint8_t kSecondSyllableStressed = 2;
/// Betonung of every other name.
inline constexpr uint8_t kNotStressed = 1;

/// One record of the name file, as it stands in the file.
struct NameRecord {
  /// Length of the name, 0 to 15.
  uint8_t name_length = 0;
  /// The name's characters in code page 437. Those behind `name_length`
  /// hold what earlier, longer names of the run left there (0 before any).
  std::array<char, kMaxNameLength> name_chars{};
  /// kGenusMasculine or kGenusFeminine.
  uint8_t genus = 0;
  /// kSecondSyllableStressed or kNotStressed.
  uint8_t betonung = 0;

  /// The name, its `name_length` characters.
  std::string_view name() const { return std::string_view(name_chars.data(), name_length); }
};

/// Stores a name (cut to 15 characters) and the two numbers into `record`,
/// leaving the name bytes behind the new name as they are: the record
/// buffer of a run is never cleared.
void StoreName(NameRecord& record, std::string_view name, uint8_t genus, uint8_t betonung);

// A NameRecord is laid out byte for byte as the record in the file.
static_assert(sizeof(NameRecord) == kRecordSize && std::is_standard_layout_v<NameRecord> &&
              std::is_trivially_copyable_v<NameRecord>);
static_assert(offsetof(NameRecord, name_chars) == 1 && offsetof(NameRecord, genus) == 16 &&
              offsetof(NameRecord, betonung) == 17);

/// Appends `record` to the name file. The writer hands records to the file
/// from its buffer; the conversion flushes it before a record is listed and
/// the driver on every way out, so that no converted record is lost. A
/// failing or short write throws common::RunError.
inline void AppendRecord(common::Writer& name_file, const NameRecord& record) {
  name_file.Write(std::string_view(reinterpret_cast<const char*>(&record), kRecordSize));
}

}  // namespace names
