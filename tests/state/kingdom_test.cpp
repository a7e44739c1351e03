/*
 * Checks the kingdom's basic rules: terrain codes and their letters, finding a square by its
 * location, and a city's daily reckoning. The first two rest on fixed numbering, with terrain
 * codes 0 to 5 and a square's index made of ten times its column plus its row. The reckoning is
 * tested from a table, where each case starts with a fresh city, runs one update and compares
 * coffers, flags, rate and owner.
 */
#include "state/kingdom.h"

#include <gtest/gtest.h>

#include <string_view>

namespace bm2 {
namespace {

TEST(KingdomTest, TerrainCodesMapToTheirLetters) {
  // A letter's position is its terrain code, so the order here matters.
  const std::string_view letters = "cdsfpm";
  for (std::uint16_t code = 0; code < 6; ++code) {
    const auto terrain = terrainFromCode(code);
    ASSERT_TRUE(terrain) << code;
    EXPECT_EQ(terrainLetter(*terrain), letters[code]) << code;
  }
  EXPECT_EQ(terrainFromCode(0), Terrain::kCity);
  EXPECT_EQ(terrainFromCode(5), Terrain::kMountains);
  // 6 is the first code out of range and 0xFFFF the largest a 16-bit field can hold.
  EXPECT_FALSE(terrainFromCode(6));
  EXPECT_FALSE(terrainFromCode(0xFFFF));
}

TEST(KingdomTest, SquaresAreFoundByTheirLocation) {
  Kingdom kingdom;
  for (int index = 0; index < kSquareCount; ++index) {
    ASSERT_EQ(kingdom.counties[static_cast<std::size_t>(index)].coord, Location::fromIndex(index));
  }
  // M is column 12, so M5 is 12 * 10 + 5 = 125.
  EXPECT_EQ(countyAt(kingdom, kCamelot), &kingdom.counties[125]);
  EXPECT_EQ(countyAt(kingdom, Location{'Z', '9'}), &kingdom.counties[259]);
  // A blank location and a lower-case column both give null, so callers must check the result.
  EXPECT_EQ(countyAt(kingdom, Location{}), nullptr);
  EXPECT_EQ(countyAt(kingdom, Location{'a', '1'}), nullptr);
}

TEST(CityDailyUpdateTest, IncomeAndUpkeepFollowThe16BitReckoning) {
  const Location elsewhere{'C', '3'};
  struct Case {
    std::string_view name;
    std::string_view owner;
    Location square;
    int taxRate, coffers;
    bool spared;
    int guards;
    int want;
  };
  // The first case works out as 50 / 20 = 2, a fifth full, so 80% of 20 earns 16; 3 guards then
  // cost 30, leaving 50 + 16 - 30 = 36. Plundered, the city earns half, 8, and ends at 28. Guards
  // who cannot be paid in full take everything: 59 + 16 = 75 is less than 80, so 8 guards leave 0.
  // The dragon's gift wraps as 32,000 + 1,000 - 65,536 = -32,536.
  const Case cases[] = {
      {"spared city at a fifth full", "Lord Kay", elsewhere, 20, 50, true, 3, 36},
      {"plundered city at a fifth full", "Lord Kay", elsewhere, 20, 50, false, 3, 28},
      {"overfull spared city loses income", "Lord Kay", elsewhere, 10, 150, true, 0, 145},
      {"overfull plundered city loses less", "Lord Kay", elsewhere, 10, 150, false, 0, 148},
      {"75 after income cannot pay 8 guards", "Lord Kay", elsewhere, 20, 59, true, 8, 0},
      {"75 after income pays 7 guards", "Lord Kay", elsewhere, 20, 59, true, 7, 5},
      {"dragon's lair adds 1000", "The Dragon", elsewhere, 20, 50, true, -100, 1066},
      {"dragon's gift wraps past 32767", "The Dragon", elsewhere, 3200, 32000, true, -100, -32536},
      {"16-bit yield wraps", "Lord Kay", elsewhere, 7000, 0, true, 0, 446},
      {"debt is forgiven before income", "Lord Kay", elsewhere, 20, -40, true, 0, 20},
      {"unowned city is emptied", "", elsewhere, 20, 500, true, 0, 0},
      {"one-letter owner is nobody", "K", elsewhere, 20, 500, true, -100, 0},
      {"zero rate earns nothing, still pays", "Lord Kay", elsewhere, 0, 100, true, 3, 70},
      {"zero rate cannot pay", "Lord Kay", elsewhere, 0, 29, false, 3, 0},
      {"Camelot keeps counting wage days", "King Arthur", kCamelot, 20, 5, true, 50, 5},
      {"Camelot's count is never negative", "King Arthur", kCamelot, 20, -3, false, 50, 0},
  };
  for (const Case& c : cases) {
    City city;
    city.owner = c.owner;
    city.taxRate = static_cast<std::int16_t>(c.taxRate);
    city.coffers = static_cast<std::int16_t>(c.coffers);
    // Two flags start set in every case, so that one can be seen to clear and the other to
    // survive.
    city.cityFlags = kTributeTakenFlag | kRefuseTributeFlag | (c.spared ? kLeadersSparedFlag : 0);
    cityDailyUpdate(city, c.square, static_cast<std::int16_t>(c.guards));
    EXPECT_EQ(city.coffers, c.want) << c.name;
    EXPECT_EQ(city.cityFlags, kRefuseTributeFlag | (c.spared ? kLeadersSparedFlag : 0))
        << c.name << ": only the tribute-taken flag is cleared";
    EXPECT_EQ(city.taxRate, c.taxRate) << c.name;
    EXPECT_EQ(city.owner, c.owner) << c.name;
  }
}

}  // namespace
}  // namespace bm2
