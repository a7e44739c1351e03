#pragma once

#include <string_view>

#include "state/player.h"

namespace bm2 {

// A new kingdom's first King, who holds the crown until a noble takes it.
inline constexpr std::string_view kPlaceholderMonarchName = "Arthur the Impotent";
// The BBS name on his record. A BBS builds a caller's name from the letters,
// digits and blanks he signed on with and never puts angle brackets in one,
// so no caller is ever matched to this record and plays as the placeholder.
inline constexpr std::string_view kPlaceholderBbsName = "<the crown>";

// King Arthur the Impotent as the users file of a new kingdom holds him: a
// King with ANSI colour, in Camelot, with a new noble's knights and gold,
// knowing only Camelot. His last date is empty, never a date, so the first
// caller of the new kingdom, on whatever day, turns the kingdom's day over.
Player placeholderMonarch();

}  // namespace bm2
