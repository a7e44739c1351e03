/*
 * Finds squares, translates terrain codes and reckons a city's day. The daily update clears the
 * tribute mark, settles unheld cities and debts, then adds income before the guards are paid, so
 * the day's earnings count towards their wages.
 */
#include "state/kingdom.h"

namespace bm2 {
namespace {

// The realm's treasuries count in 16 bits: every step of the day's reckoning
// is cut back to 16 bits, wrapping as it goes.
constexpr std::int16_t wrap16(int value) { return static_cast<std::int16_t>(value); }

}  // namespace

std::array<County, kSquareCount> blankCounties() {
  std::array<County, kSquareCount> counties;
  for (int index = 0; index < kSquareCount; ++index) {
    counties[static_cast<std::size_t>(index)].coord = Location::fromIndex(index);
  }
  return counties;
}

std::optional<Terrain> terrainFromCode(std::uint16_t code) {
  if (code >= kTerrainLetters.size()) return std::nullopt;
  return static_cast<Terrain>(code);
}

char terrainLetter(Terrain terrain) {
  const auto code = static_cast<std::size_t>(terrain);
  return code < kTerrainLetters.size() ? kTerrainLetters[code] : '?';
}

char terrainLetter(const County& county) { return terrainLetter(county.terrain); }

// Lookup by index relies on each county standing at its own coord's index, as blankCounties lays
// them out.
County* countyAt(Kingdom& kingdom, Location square) {
  if (!square.isSquare()) return nullptr;
  return &kingdom.counties[static_cast<std::size_t>(square.index())];
}

const County* countyAt(const Kingdom& kingdom, Location square) {
  if (!square.isSquare()) return nullptr;
  return &kingdom.counties[static_cast<std::size_t>(square.index())];
}

std::int16_t cityIncome(const City& city) {
  if (city.taxRate == 0) return 0;
  // Whole yields already in the treasury. With a tax rate of 1000 and coffers of 3500 this is 3,
  // the yield is 1000 * 7 = 7000, and the income 700 with the flag or 350 without. Past ten yields
  // the income turns negative: rate 100 and coffers 1500 give -50 with the flag.
  const std::int16_t fullness = wrap16(city.coffers / city.taxRate);
  const std::int16_t yield = wrap16(city.taxRate * wrap16(10 - fullness));
  return (city.cityFlags & kLeadersSparedFlag) != 0 ? wrap16(yield / 10) : wrap16(wrap16(yield / 2) / 10);
}

std::int16_t fullestYield(City city) {
  // `city` is a copy, so the caller's treasury is untouched.
  city.coffers = 0;
  return cityIncome(city);
}

void cityDailyUpdate(City& city, Location square, std::int16_t guards) {
  city.cityFlags &= static_cast<std::uint16_t>(~kTributeTakenFlag);
  if (city.owner.size() < 2) {
    city.coffers = 0;
    return;
  }
  if (city.coffers < 0) city.coffers = 0;
  if (square == kCamelot) return;

  city.coffers = wrap16(city.coffers + cityIncome(city));

  // Comparing tenths avoids multiplying first. Twelve guards cost 120: coffers of 119 give 11 and
  // are lost whole, while 125 leaves 5.
  if (city.coffers / 10 < guards) {
    city.coffers = 0;
  } else {
    city.coffers = wrap16(city.coffers - wrap16(guards * 10));
  }
}

}  // namespace bm2
