/*
 * Turns written dates into day or second counts, and a calendar date into the game's short text.
 * Two readers share daysFromCivil: rfc3339Seconds moves one position through the text and gives up
 * at the first field that does not fit, while dayNumber takes whatever leading numbers it finds in
 * M/D/YY and checks no ranges. daysBetween then subtracts day numbers in 16 bits.
 */
#include "text/dates.h"

#include "text/text_utils.h"

namespace bm2 {
namespace {

// Days from 1970-01-01 on the proleptic Gregorian calendar.
long daysFromCivil(long year, long month, long day) {
  // The year is counted from March, so a leap day falls at its end; January and February belong to
  // the year before.
  year -= month <= 2 ? 1 : 0;
  // An era is 400 years. Taking off 399 first makes the division round down for years below zero.
  const long era = (year >= 0 ? year : year - 399) / 400;
  const long yearOfEra = year - era * 400;
  // 153 is the days in five months from March. 1 March gives 2 / 5 = 0, and 1 April gives 155 / 5
  // = 31.
  const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 146097 days make 400 years, and 719468 lie between 1 March of year 0 and 1 January 1970, which
  // therefore comes out as 0.
  return era * 146097 + dayOfEra - 719468;
}

// The number of exactly `digits` digits at `at`, moving past them.
std::optional<int> digitsAt(std::string_view text, std::size_t& at, std::size_t digits) {
  if (at + digits > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // The position moves only on success; a failed read leaves it where it was.
  at += digits;
  return value;
}

bool takes(std::string_view text, std::size_t& at, std::string_view oneOf) {
  if (at >= text.size() || oneOf.find(text[at]) == std::string_view::npos) return false;
  ++at;
  return true;
}

int daysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month indexes the table, so it must already be 1 to 12; rfc3339Seconds tests it before
  // calling.
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<std::int64_t> rfc3339Seconds(std::string_view text) {
  std::size_t at = 0;
  const auto year = digitsAt(text, at, 4);
  if (!year || !takes(text, at, "-")) return std::nullopt;
  const auto month = digitsAt(text, at, 2);
  if (!month || *month < 1 || *month > 12 || !takes(text, at, "-")) return std::nullopt;
  const auto day = digitsAt(text, at, 2);
  if (!day || *day < 1 || *day > daysInMonth(*year, *month) || !takes(text, at, "Tt ")) return std::nullopt;
  const auto hour = digitsAt(text, at, 2);
  if (!hour || *hour > 23 || !takes(text, at, ":")) return std::nullopt;
  const auto minute = digitsAt(text, at, 2);
  if (!minute || *minute > 59 || !takes(text, at, ":")) return std::nullopt;
  const auto second = digitsAt(text, at, 2);
  if (!second || *second > 60) return std::nullopt;  // 60: a leap second
  if (takes(text, at, ".")) {
    const std::size_t fraction = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    // A point needs at least one digit after it. The fraction is then ignored: 21:30:00.9 counts
    // as 21:30:00.
    if (at == fraction) return std::nullopt;
  }
  int offsetMinutes = 0;
  if (!takes(text, at, "Zz")) {
    const bool behind = at < text.size() && text[at] == '-';
    if (!takes(text, at, "+-")) return std::nullopt;
    const auto offsetHours = digitsAt(text, at, 2);
    if (!offsetHours || *offsetHours > 23 || !takes(text, at, ":")) return std::nullopt;
    const auto offsetMins = digitsAt(text, at, 2);
    if (!offsetMins || *offsetMins > 59) return std::nullopt;
    offsetMinutes = (behind ? -1 : 1) * (*offsetHours * 60 + *offsetMins);
  }
  // Anything left after the zone makes the whole text invalid.
  if (at != text.size()) return std::nullopt;
  const std::int64_t days = daysFromCivil(*year, *month, *day);
  // The offset is how far local time runs ahead of UTC, so it is taken off: 01:00:00+01:00 is the
  // same moment as 00:00:00Z.
  return days * 86400 + *hour * 3600 + *minute * 60 + *second - offsetMinutes * 60;
}

std::string dateText(const CalendarDate& date) {
  std::string year = std::to_string(date.year);
  return std::to_string(date.month) + "/" + std::to_string(date.day) + "/" +
         (year.size() > 2 ? year.substr(2) : year);
}

std::uint16_t dayNumber(std::string_view text) {
  // The last two characters are the year: 91 gives 1991, while 05 gives 1905 and so becomes 2005.
  long year = leadingNumber(text.size() >= 2 ? text.substr(text.size() - 2) : text) + 1900;
  if (year < 1970) year += 100;
  const long month = leadingNumber(text);
  const std::size_t slash = text.find('/');
  // The day's number ends at the second slash, since leadingNumber stops at the first character
  // that is no digit.
  const long day = slash == std::string_view::npos ? 0 : leadingNumber(text.substr(slash + 1));
  return static_cast<std::uint16_t>(daysFromCivil(year, month, day));
}

std::int16_t daysBetween(std::int16_t from, std::int16_t to) {
  // Unsigned subtraction cut back to 16 bits carries across the sign change: from 32767 to -32768
  // is 32768 - 32767 = 1.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(to) - static_cast<std::uint16_t>(from));
}

std::int16_t daysBetween(std::string_view fromDate, std::string_view toDate) {
  return daysBetween(static_cast<std::int16_t>(dayNumber(fromDate)), static_cast<std::int16_t>(dayNumber(toDate)));
}

}  // namespace bm2
