// SPDX-License-Identifier: MIT
// Test support, not part of ruflist: the name file of a text worked out in
// the plainest way, from the whole text at once, as the yardstick of
// ConvertNames for the unit tests and the fuzzer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace names {

/// The bytes of the name file that converting `text` with gender `genus`
/// gives, for a record buffer that starts as 18 zero bytes.
std::string ReferenceNameFile(std::string_view text, uint8_t genus);

}  // namespace names
