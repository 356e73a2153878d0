// SPDX-License-Identifier: MIT
// The banner word of silben, in code page 437; its other messages are the
// kinds of findings (syllables/findings.h).
#pragma once

namespace syllables {

inline constexpr char kBanner[] = "Silben z\x84hlen    : ";

}  // namespace syllables
