// SPDX-License-Identifier: MIT
// The banner word of silben, in code page 437, and its usage text; its
// other messages are the kinds of findings (syllables/findings.h).
#pragma once

namespace syllables {

inline constexpr char kBanner[] = "Silben z\x84hlen    : ";

/// Written after the banner when the command line does not hold exactly
/// one word.
inline constexpr char kUsage[] = "Parameter: Name der Datei (ohne Extension)";

}  // namespace syllables
