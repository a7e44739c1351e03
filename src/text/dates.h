#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace bm2 {

// A date as the game stores it: M/D/YY without leading zeros (1/5/91).
std::string dateText(const CalendarDate& date);

// Whole days from 1 January 1970 to a date text, as a 16-bit count; two-digit
// years 00 to 69 are 2000 to 2069.
std::uint16_t dayNumber(std::string_view dateText);

}  // namespace bm2
