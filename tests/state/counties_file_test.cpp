/*
 * Pins down the byte layout of the counties file and how the decoder treats damaged ones. A small
 * realm is encoded and compared with bytes laid out by hand, then cut short or overwritten and
 * decoded again. Squares are stored in index order, with a City record straight after each city
 * square, so every city shifts the offsets of all that follows. The hoard comes last, which makes
 * it a good witness that the squares before it kept their lengths.
 */
#include "state/counties_file.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "state/annotated_bytes.h"

namespace bm2 {
namespace {

using test::Bytes;
using test::cat;
using test::field;

// Copies the half-open range from `from` to `from + count`, which must lie within the bytes
// because nothing here checks it.
Bytes slice(const Bytes& bytes, std::size_t from, std::size_t count) {
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
               bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// Sets the terrain and the City together, since the terrain code tells the file's reader that a
// City record follows. Guards are left alone for the caller to set.
void makeCity(Kingdom& kingdom, int index, std::string name, City city) {
  County& county = kingdom.counties[static_cast<std::size_t>(index)];
  county.name = std::move(name);
  county.terrain = Terrain::kCity;
  county.city = std::move(city);
}

// Plains everywhere; Camelot at M5 and one more city at E2 (square 42).
Kingdom smallRealm() {
  Kingdom kingdom;
  County& lyonesse = kingdom.counties[0];
  lyonesse.name = "Lyonesse";
  lyonesse.terrain = Terrain::kSwamp;
  // A negative count shows that guards are stored as two's complement, FF FF.
  lyonesse.guards = -1;
  makeCity(kingdom, 42, "Tintagel", City{"Lady Elaine", 20, 150, kLeadersSparedFlag});
  kingdom.counties[42].guards = 7;  // not the city's terrain code 0, so the two cannot trade places unseen
  makeCity(kingdom, kCamelotIndex, "Camelot",
           City{"King Arthur", 10, 3, kTributeTakenFlag | kRefuseTributeFlag});
  kingdom.counties[kCamelotIndex].guards = 250;
  kingdom.counties[200].guards = kDragonGuards;
  // Too large for 16 bits and with four different bytes, so a cut-off or reversed hoard cannot go
  // unnoticed.
  kingdom.dragonHoard = 0x00012345;
  return kingdom;
}

TEST(CountiesFileTest, SquaresAndCitiesLieAtTheirOffsets) {
  const Bytes bytes = encodeCountiesFile(smallRealm());
  // 260 * 28 + 2 * 43 + 4 = 7,370 bytes. This is an ASSERT because the slices below would run past
  // the end of a shorter result.
  ASSERT_EQ(bytes.size(), 260 * kCountyRecordSize + 2 * kCityRecordSize + kHoardSize);

  EXPECT_EQ(slice(bytes, 0, 28), cat({
                                      field("Lyonesse", 21),  //  0 name
                                      {'A', '0', 0},          // 21 coord
                                      {0x02, 0x00},           // 24 terrain: swamp
                                      {0xFF, 0xFF},           // 26 guards: a patrol
                                  }));
  // Square 42 takes 28 + 43 bytes; square 43 starts right after them.
  EXPECT_EQ(slice(bytes, 42 * 28, 71), cat({
                                            field("Tintagel", 21),     //  0 name
                                            {'E', '2', 0},             // 21 coord
                                            {0x00, 0x00},              // 24 terrain: city
                                            {0x07, 0x00},              // 26 guards 7
                                            field("Lady Elaine", 37),  // 28 owner
                                            {0x14, 0x00},              // 65 taxRate 20
                                            {0x96, 0x00},              // 67 coffers 150
                                            {0x02, 0x00},              // 69 cityFlags: spared
                                        }));
  // 24 bytes cover the name and coord, enough to show that square 43 begins at 43 * 28 + 43 =
  // 1,247.
  EXPECT_EQ(slice(bytes, 43 * 28 + 43, 24), cat({field("", 21), {'E', '3', 0}}));
  // Camelot is one City further on.
  EXPECT_EQ(slice(bytes, 125 * 28 + 43, 28 + 43),
            cat({field("Camelot", 21), {'M', '5', 0}, {0x00, 0x00}, {0xFA, 0x00},
                 field("King Arthur", 37), {0x0A, 0x00}, {0x03, 0x00}, {0x05, 0x00}}));
  // The low byte comes first: 0x00012345 is stored as 45 23 01 00.
  EXPECT_EQ(slice(bytes, bytes.size() - 4, 4), (Bytes{0x45, 0x23, 0x01, 0x00}));  // hoard
}

TEST(CountiesFileTest, KingdomWithoutCitiesIs7284Bytes) {
  Kingdom kingdom;
  kingdom.dragonHoard = -1;
  const Bytes bytes = encodeCountiesFile(kingdom);
  ASSERT_EQ(bytes.size(), 7284u);
  // Square 259 is Z9, 25 * 10 + 9, and terrain code 4 is plain.
  EXPECT_EQ(slice(bytes, 259 * 28, 28),
            cat({field("", 21), {'Z', '9', 0}, {0x04, 0x00}, {0x00, 0x00}}));
  EXPECT_EQ(slice(bytes, 7280, 4), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(CountiesFileTest, KingdomReadsBackWhole) {
  const Kingdom kingdom = smallRealm();
  const CountiesFileLoad load = decodeCountiesFile(encodeCountiesFile(kingdom));
  EXPECT_EQ(load.error, CountiesFileError::kNone);
  EXPECT_TRUE(load.warnings.empty());
  EXPECT_EQ(load.kingdom, kingdom);
}

TEST(CountiesFileTest, MissingHoardMeansADeadDragon) {
  const Bytes whole = encodeCountiesFile(smallRealm());
  // Dropping 4 bytes removes the hoard cleanly, while dropping 2 leaves half of it.
  for (std::size_t dropped : {4u, 2u}) {
    const Bytes cut(whole.begin(), whole.end() - static_cast<std::ptrdiff_t>(dropped));
    const CountiesFileLoad load = decodeCountiesFile(cut);
    EXPECT_EQ(load.error, CountiesFileError::kNone) << dropped;
    // The two bytes left over, 45 23, must not be read as a smaller hoard.
    EXPECT_EQ(load.kingdom.dragonHoard, 0) << dropped;
    EXPECT_EQ(load.kingdom.counties[kCamelotIndex].city->owner, "King Arthur");
    // Only a torn hoard is worth a line in the log.
    EXPECT_EQ(load.warnings.size(), dropped == 4 ? 0u : 1u) << dropped;
  }
}

TEST(CountiesFileTest, FileEndingInsideTheSquaresIsRefused) {
  const Bytes whole = encodeCountiesFile(smallRealm());
  const std::size_t squaresEnd = whole.size() - 4;
  struct Case {
    std::string_view name;
    std::size_t length;
  };
  // Each length stops at a different kind of place. 42 * 28 + 28 ends just where Tintagel's City
  // should begin, and the Camelot case keeps 70 of its 71 bytes.
  const Case cases[] = {
      {"empty file", 0},
      {"inside the first square", 27},
      {"between a city square and its City", 42 * 28 + 28},
      {"inside Camelot's City", 125 * 28 + 43 + 70},
      {"inside the last square", squaresEnd - 1},
  };
  for (const Case& c : cases) {
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.length));
    EXPECT_EQ(decodeCountiesFile(cut).error, CountiesFileError::kShortFile) << c.name;
  }
}

TEST(CountiesFileTest, RubbishInASquareIsRepairedOrRefused) {
  const Bytes whole = encodeCountiesFile(smallRealm());
  // No city comes before square 7, so its offset is a plain multiple of 28.
  const std::size_t square7 = 7 * 28;

  Bytes badTerrain = whole;
  // Byte 24 is the low byte of the terrain, and 6 is the first code past the last valid one, 5.
  badTerrain[square7 + 24] = 6;
  const CountiesFileLoad refused = decodeCountiesFile(badTerrain);
  EXPECT_EQ(refused.error, CountiesFileError::kBadTerrain);
  ASSERT_EQ(refused.warnings.size(), 1u);
  EXPECT_EQ(refused.warnings[0], "square A7 has terrain code 6");

  Bytes rubbish = whole;
  rubbish[square7 + 21] = 'Q';  // square A7 claims to be Q3
  rubbish[square7 + 22] = '3';
  // Fills the whole field, leaving no terminating zero. The reader must stop at 20 characters and
  // not run on into the coord.
  std::fill_n(rubbish.begin() + square7, 21, 'N');  // unterminated name
  std::fill_n(rubbish.begin() + 42 * 28 + 28, 37, 'O');  // unterminated owner
  const CountiesFileLoad repaired = decodeCountiesFile(rubbish);
  EXPECT_EQ(repaired.error, CountiesFileError::kNone);
  // A square's place in the file decides its location; the stored coord is merely checked against
  // it.
  EXPECT_EQ(repaired.kingdom.counties[7].coord, (Location{'A', '7'}));
  EXPECT_EQ(repaired.kingdom.counties[7].name, std::string(20, 'N'));
  EXPECT_EQ(repaired.kingdom.counties[42].city->owner, std::string(36, 'O'));
  // The tax rate follows the owner's field directly, so a correct 20 shows that the overlong owner
  // did not shift the reading.
  EXPECT_EQ(repaired.kingdom.counties[42].city->taxRate, 20);
  // Exactly one warning: the coord's repair is logged, while the two overlong texts are shortened
  // silently.
  EXPECT_EQ(repaired.warnings, (std::vector<std::string>{"square A7 had coord Q3 read as A7"}));
}

TEST(CountiesFileTest, KingdomWithoutCamelotsCityIsRefused) {
  Kingdom kingdom = smallRealm();
  // The City object stays in memory; the terrain alone makes this square no longer a city.
  kingdom.counties[kCamelotIndex].terrain = Terrain::kPlain;
  EXPECT_EQ(decodeCountiesFile(encodeCountiesFile(kingdom)).error, CountiesFileError::kNoCamelot);
}

TEST(CountiesFileTest, CitySquareThatLostItsCityIsSavedAsAnUnheldCity) {
  Kingdom kingdom = smallRealm();
  // The terrain still says city, so the reader will expect a City record. A blank one has to be
  // written, or all that follows would be read 43 bytes out of place, which the hoard check below
  // would reveal.
  kingdom.counties[42].city.reset();
  const CountiesFileLoad load = decodeCountiesFile(encodeCountiesFile(kingdom));
  EXPECT_EQ(load.error, CountiesFileError::kNone);
  EXPECT_EQ(load.kingdom.counties[42].city, City{});
  EXPECT_EQ(load.kingdom.dragonHoard, 0x00012345);
}

}  // namespace
}  // namespace bm2
