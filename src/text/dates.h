#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace bm2 {

// A date as the game stores it: M/D/YY without leading zeros (1/5/91).
std::string dateText(const CalendarDate& date);

// Whole days from 1 January 1970 to a date text, as a 16-bit count; two-digit
// years 00 to 69 are 2000 to 2069.
std::uint16_t dayNumber(std::string_view dateText);

// Days from one day number to another, counted in 16-bit signed arithmetic as
// the kingdom's records keep them, so the count stays true where the numbers
// pass 32767 (9/18/59 to 9/19/59). Negative when `to` comes first.
std::int16_t daysBetween(std::int16_t from, std::int16_t to);
// The same between two date texts (M/D/YY).
std::int16_t daysBetween(std::string_view fromDate, std::string_view toDate);

// A moment written as RFC 3339 has it (2026-12-22T21:30:00Z, with a
// fraction of a second or an offset such as +01:00 allowed) as seconds since
// 1970-01-01 00:00 UTC; nothing for a text that is not one.
std::optional<std::int64_t> rfc3339Seconds(std::string_view text);

}  // namespace bm2
