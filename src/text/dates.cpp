#include "text/dates.h"

#include "text/text_utils.h"

namespace bm2 {
namespace {

// Days from 1970-01-01 on the proleptic Gregorian calendar.
long daysFromCivil(long year, long month, long day) {
  year -= month <= 2 ? 1 : 0;
  const long era = (year >= 0 ? year : year - 399) / 400;
  const long yearOfEra = year - era * 400;
  const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

}  // namespace

std::string dateText(const CalendarDate& date) {
  std::string year = std::to_string(date.year);
  return std::to_string(date.month) + "/" + std::to_string(date.day) + "/" +
         (year.size() > 2 ? year.substr(2) : year);
}

std::uint16_t dayNumber(std::string_view text) {
  long year = leadingNumber(text.size() >= 2 ? text.substr(text.size() - 2) : text) + 1900;
  if (year < 1970) year += 100;
  const long month = leadingNumber(text);
  const std::size_t slash = text.find('/');
  const long day = slash == std::string_view::npos ? 0 : leadingNumber(text.substr(slash + 1));
  return static_cast<std::uint16_t>(daysFromCivil(year, month, day));
}

std::int16_t daysBetween(std::int16_t from, std::int16_t to) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(to) - static_cast<std::uint16_t>(from));
}

std::int16_t daysBetween(std::string_view fromDate, std::string_view toDate) {
  return daysBetween(static_cast<std::int16_t>(dayNumber(fromDate)), static_cast<std::int16_t>(dayNumber(toDate)));
}

}  // namespace bm2
