/*
 * Feeds map texts to parseKingdomMap and checks the Kingdom and the list of problems that come
 * back. mapText builds a full map of 260 squares and swaps in a test's own lines, so a test spells
 * out just the squares it cares about. One test reads a good map laid out in loose ways, a table
 * of spoiled maps pins the line and wording of the first problem, and a last test counts the
 * problems that one dropped line causes.
 */
#include "sysop/map_source.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

namespace bm2 {
namespace {

// A whole map: plains, Camelot at M5 and the city of Carlisle at C3, after
// one comment line, so square i is on line i + 2. `lines` replaces the line
// of a square ("" drops it).
std::string mapText(const std::map<std::string, std::string>& lines = {}) {
  std::string text = "# SQ | T | GUARDS | NAME\n";
  for (int index = 0; index < kSquareCount; ++index) {
    const std::string square = Location::fromIndex(index).text();
    std::string line = square + " | p | 0 | Plain of " + square;
    if (square == "M5") line = "M5 | c | 250 | Camelot | King Lot | 10 | 0 | 0";
    if (square == "C3") line = "C3 | c | 12 | Carlisle | | 20 | 150 | 0";
    // The replacement goes in as it stands and may hold a newline: the Z9 case puts two lines in
    // the place of one.
    if (const auto replaced = lines.find(square); replaced != lines.end()) {
      line = replaced->second;
      if (line.empty()) continue;
    }
    text += line + "\n";
  }
  return text;
}

TEST(MapSourceTest, ReadsSquaresAndCitiesWithBlanksAndComments) {
  // The replaced squares try fields with no spaces round the bars, fields with too many, a
  // hexadecimal flag word and a CR before the line end. None of these may count as a problem.
  const std::string text = "# the realm\n\n" +
                           mapText({{"A0", "A0|s|-1|Lyonesse"},
                                    {"C3", "  C3 |  c | 12 |  Carlisle  |  Lady Elaine | 20 | 150 | 0x6  "},
                                    {"D4", "D4 | m | 7 | Snowdon\r"}});
  const MapSource map = parseKingdomMap(text);
  ASSERT_TRUE(map.problems.empty()) << describe(map.problems.front());

  const County& lyonesse = map.kingdom.counties[0];
  EXPECT_EQ(lyonesse.name, "Lyonesse");
  EXPECT_EQ(lyonesse.terrain, Terrain::kSwamp);
  // The source says -1 here, which must come out as kPatrolGuards.
  EXPECT_EQ(lyonesse.guards, kPatrolGuards);
  EXPECT_FALSE(lyonesse.city);

  const County& carlisle = map.kingdom.counties[23];
  EXPECT_EQ(carlisle.name, "Carlisle");
  EXPECT_EQ(carlisle.guards, 12);
  ASSERT_TRUE(carlisle.city);
  EXPECT_EQ(*carlisle.city, (City{"Lady Elaine", 20, 150, kLeadersSparedFlag | kRefuseTributeFlag}));

  // There are ten squares to a letter, so D4 is 3 * 10 + 4 = 34, just as C3 is 2 * 10 + 3 = 23.
  const County& snowdon = map.kingdom.counties[34];
  EXPECT_EQ(snowdon.name, "Snowdon");
  EXPECT_EQ(snowdon.terrain, Terrain::kMountains);

  ASSERT_TRUE(map.kingdom.counties[kCamelotIndex].city);
  EXPECT_EQ(map.kingdom.counties[kCamelotIndex].city->owner, "King Lot");
  EXPECT_EQ(map.kingdom.counties[kCamelotIndex].guards, 250);
  EXPECT_EQ(map.kingdom.dragonHoard, 0);
}

TEST(MapSourceTest, FaultsAreReportedOnTheirLines) {
  struct Case {
    std::string_view name;
    std::map<std::string, std::string> lines;
    int line;  // of the first problem
    std::string_view says;
  };
  // C3 is square 23, on line 25.
  const Case cases[] = {
      {"a missing square", {{"C3", ""}}, 25, "square C4 where C3 was expected"},
      {"squares swapped", {{"C3", "C4 | p | 0 | Moor"}, {"C4", "C3 | p | 0 | Moor"}}, 25,
       "square C4 where C3 was expected"},
      {"no such square", {{"C3", "C33 | p | 0 | Moor"}}, 25, "\"C33\" is not a square"},
      {"unknown terrain", {{"C3", "C3 | x | 0 | Moor"}}, 25, "unknown terrain \"x\""},
      {"terrain in capitals", {{"C3", "C3 | F | 0 | Moor"}}, 25, "unknown terrain \"F\""},
      {"name too long", {{"C3", "C3 | f | 0 | The Wood of Broceliande"}}, 25, "at most 20"},
      {"no name", {{"C3", "C3 | f | 0 | "}}, 25, "no name"},
      {"guards not a number", {{"C3", "C3 | f | many | Moor"}}, 25, "GUARDS \"many\""},
      {"guards past 16 bits", {{"C3", "C3 | f | 40000 | Moor"}}, 25, "GUARDS \"40000\""},
      {"city fields on a forest", {{"C3", "C3 | f | 0 | Moor | Lord Kay | 10 | 0 | 0"}}, 25,
       "city fields on a square of terrain f"},
      {"a city without its fields", {{"C3", "C3 | c | 0 | Carlisle"}}, 25, "lacks OWNER"},
      {"too few fields", {{"C3", "C3 | f | 0"}}, 25, "3 fields"},
      {"owner too long",
       {{"C3", "C3 | c | 0 | Carlisle | Queen Guinevere the Fair of Cameliard | 20 | 0 | 0"}}, 25,
       "OWNER"},
      {"rate not a number", {{"C3", "C3 | c | 0 | Carlisle | | 2O | 0 | 0"}}, 25, "RATE \"2O\""},
      {"unknown city flag", {{"C3", "C3 | c | 0 | Carlisle | | 20 | 0 | 0x8"}}, 25, "bits beyond"},
      {"a square after Z9", {{"Z9", "Z9 | p | 0 | End\nA0 | p | 0 | Again"}}, 262, "after Z9"},
  };
  for (const Case& c : cases) {
    const MapSource map = parseKingdomMap(mapText(c.lines));
    ASSERT_FALSE(map.problems.empty()) << c.name;
    // Only the first problem is compared, because one fault can bring on others: a dropped square
    // also upsets the count of squares.
    const SourceProblem& first = map.problems.front();
    EXPECT_EQ(first.file, "kingdom.map") << c.name;
    EXPECT_EQ(first.line, c.line) << c.name << ": " << describe(first);
    EXPECT_NE(first.message.find(c.says), std::string::npos) << c.name << ": " << describe(first);
  }
}

TEST(MapSourceTest, OneMissingLineIsOneOrderProblemAndTheCountOfSquares) {
  const MapSource map = parseKingdomMap(mapText({{"C3", ""}}));
  // Having reported C4 in the place of C3, the parser goes on from C4, so the squares after it add
  // no order problems of their own.
  ASSERT_EQ(map.problems.size(), 2u);
  EXPECT_EQ(map.problems[1].line, 0);
  EXPECT_EQ(map.problems[1].message, "the map has 259 of the 260 squares; C3 is the first one missing");
}

}  // namespace
}  // namespace bm2
