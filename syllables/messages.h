// SPDX-License-Identifier: MIT
// The console texts of silben, in code page 437.
#pragma once

namespace syllables {

inline constexpr char kBanner[] = "Silben z\x84hlen    : ";
inline constexpr char kDiskError[] = "Diskfehler";
/// Followed by the position of the rule inside which the file ended.
inline constexpr char kUnexpectedEnd[] = "Unerwartetes Dateiende in Regel ";
/// "regel : " RULE " nr : " REFERENCE: a reference outside 1..1000.
inline constexpr char kRegelRule[] = "regel : ";
inline constexpr char kRegelReference[] = " nr : ";
/// Written once in place of the "regel" lines beyond the limit.
inline constexpr char kRegelLinesLeftOut[] = "weitere regel-Zeilen ausgelassen";

}  // namespace syllables
