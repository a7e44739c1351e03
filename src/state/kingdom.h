#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "state/location.h"

namespace bm2 {

// A square's terrain, by its code in the counties file.
enum class Terrain : std::uint16_t {
  kCity = 0,
  kDesert = 1,
  kSwamp = 2,
  kForest = 3,
  kPlain = 4,
  kMountains = 5,
};

// The letter the game's logic knows each terrain by, indexed by code.
inline constexpr std::array<char, 6> kTerrainLetters = {'c', 'd', 's', 'f', 'p', 'm'};

// The terrain of a stored code, or nothing for a code outside 0 to 5.
std::optional<Terrain> terrainFromCode(std::uint16_t code);
// 'c', 'd', 's', 'f', 'p' or 'm'.
char terrainLetter(Terrain terrain);

inline constexpr std::size_t kMaxCountyNameLength = 20;
inline constexpr std::size_t kMaxOwnerLength = 36;  // "Queen " and a 30-character name

// Guards of a square where the dragon lies.
inline constexpr std::int16_t kDragonGuards = -100;
// Guards of a square kept free of bandits by a royal patrol.
inline constexpr std::int16_t kPatrolGuards = -1;

// City flag bits.
inline constexpr std::uint16_t kTributeTakenFlag = 0x0001;   // tribute taken today
inline constexpr std::uint16_t kLeadersSparedFlag = 0x0002;  // full income instead of half
inline constexpr std::uint16_t kRefuseTributeFlag = 0x0004;  // captain refuses the monarch

// A city and its treasury. At Camelot taxRate is the crown's tax in percent
// and coffers count the days the royal guard's wages are owed.
struct City {
  std::string owner;  // holder's titled name; "" when nobody holds it
  std::int16_t taxRate = 0;
  std::int16_t coffers = 0;
  std::uint16_t cityFlags = 0;
  friend bool operator==(const City&, const City&) = default;
};

// One square of the map. guards are the royal guard at Camelot, the city
// guard on a city, knights waiting to be employed elsewhere, kPatrolGuards
// or kDragonGuards.
struct County {
  std::string name;
  Location coord;
  Terrain terrain = Terrain::kPlain;
  std::int16_t guards = 0;
  std::optional<City> city;  // present exactly when terrain is kCity
  friend bool operator==(const County&, const County&) = default;
};

char terrainLetter(const County& county);

// 260 nameless squares of plain, each with its own coord.
std::array<County, kSquareCount> blankCounties();

// The realm: the 260 squares in index order (A0, A1, ... Z9) and the
// dragon's hoard, 0 while there is no dragon.
struct Kingdom {
  std::array<County, kSquareCount> counties = blankCounties();
  std::int32_t dragonHoard = 0;
  friend bool operator==(const Kingdom&, const Kingdom&) = default;
};

// The square at `square`, or nullptr when it is no square.
County* countyAt(Kingdom& kingdom, Location square);
const County* countyAt(const Kingdom& kingdom, Location square);

// What a held city earns at the turnover on the coffers it holds: its tax
// yield less a tenth for each yield already in its treasury, half of that
// when its leaders were killed (no leaders-spared flag); 0 for a yield of 0.
std::int16_t cityIncome(const City& city);

// The most a city earns in a day: its income on an empty treasury.
std::int16_t fullestYield(City city);

// One city's day at the turnover, in the 16-bit arithmetic the realm has
// always kept: tribute may be taken again, an unheld city's coffers are
// emptied, the city earns from its tax yield less the fuller its treasury is
// (half without the leaders-spared flag), and pays 10 gold for each of its
// `guards`, or loses its whole treasury when it cannot. Camelot (at
// `square` M5) neither earns nor pays here. A held city with a tax yield of
// 0 earns nothing and still pays its guards.
void cityDailyUpdate(City& city, Location square, std::int16_t guards);

}  // namespace bm2
