// SPDX-License-Identifier: MIT
#include "grammatik/lsp_protocol.h"

namespace grammatik {

// Turns the untyped JSON of requests into checked values, and positions and ranges back into JSON.
// The readers build on each other, from RangeFrom through PositionFrom to Member and Uinteger, and
// the first missing or wrong member throws LspError, so callers need no checks of their own.
uint32_t Uinteger(const Json& value) {
  if (value.is_number_unsigned() && value.get<uint64_t>() <= UINT32_MAX) return value.get<uint32_t>();
  // Catches non-negative values stored as signed. 5000000000 fails both tests and is refused, as
  // is -1.
  if (value.is_number_integer() && value.get<int64_t>() >= 0 && value.get<int64_t>() <= INT32_MAX)
    return static_cast<uint32_t>(value.get<int64_t>());
  throw LspError(lsp_error::kInvalidParams, "eine ganze Zahl ab 0 erwartet: " + value.dump());
}

// The reference points into `value` and is valid only while that lives; the same goes for Member.
const std::string& StringOf(const Json& value) {
  if (!value.is_string()) throw LspError(lsp_error::kInvalidParams, "eine Zeichenkette erwartet: " + value.dump());
  return value.get_ref<const std::string&>();
}

const Json& Member(const Json& object, const char* name) {
  if (!object.is_object()) throw LspError(lsp_error::kInvalidParams, std::string("ein Objekt mit ") + name + " erwartet");
  const auto it = object.find(name);
  if (it == object.end()) throw LspError(lsp_error::kInvalidParams, std::string(name) + " fehlt");
  return *it;
}

Position PositionFrom(const Json& value) {
  return {Uinteger(Member(value, "line")), Uinteger(Member(value, "character"))};
}

Range RangeFrom(const Json& value) { return {PositionFrom(Member(value, "start")), PositionFrom(Member(value, "end"))}; }

Json ToJson(const Position& position) { return {{"line", position.line}, {"character", position.character}}; }

Json ToJson(const Range& range) { return {{"start", ToJson(range.start)}, {"end", ToJson(range.end)}}; }

// The end is exclusive: offset 5 with length 3 gives the positions of characters 5 and 8.
Range RangeOfBytes(const TextDocument& document, uint64_t offset, uint64_t length, PositionEncoding encoding) {
  return {document.PositionOfCharacter(offset, encoding), document.PositionOfCharacter(offset + length, encoding)};
}

}  // namespace grammatik
