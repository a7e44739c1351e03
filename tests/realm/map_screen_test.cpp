/*
 * Checks the map of the realm at two levels: mapGrid, which turns the squares the player knows
 * into ten rows of text, and mapScreen, which frames those rows with headings, colours, a legend
 * and news of the dragon. MapRig sets out a realm with one square for each rule. The first test
 * pins the cells by hand, and the full-screen tests then take their rows from mapGrid, so a wrong
 * cell shows up in the first test and a wrong frame in the later ones.
 */
#include "realm/map_screen.h"

#include <gtest/gtest.h>

#include "camelot/camelot_menu.h"
#include "door/terminal.h"
#include "realm_rig.h"

namespace bm2 {
namespace {

using testing::centred;
using testing::count;
using testing::RoadRig;

// The parse result is dereferenced unchecked, so the name must be a valid square.
Location at(std::string_view name) { return *Location::parse(name); }

// Gawain knows F4 (plain, where he stands), Camelot, Lord Kay's Ravensholm
// at B3, his own city at Q1, an unheld city at Q2, a desert at Z9 and the
// dragon's forest at A0.
struct MapRig : RoadRig {
  MapRig() {
    lay("Q1", Terrain::kCity).city->owner = "Lord Gawain";
    lay("Q2", Terrain::kCity);
    lay("Z9", Terrain::kDesert);
    lay("A0", Terrain::kForest, kDragonGuards);
    lay("Q3", Terrain::kSwamp);  // never seen
    for (const char* known : {"M5", "B3", "Q1", "Q2", "Z9", "A0"}) markKnown(rs.player, at(known));
    // A hoard above zero makes the screen name the dragon's square; at zero it reports the dragon
    // slain.
    rs.kingdom.dragonHoard = 5000;
    rs.dragonSquare = at("A0");
  }
};

// An empty row of the grid with the given cells filled in.
std::string row(std::initializer_list<std::pair<char, char>> cells) {
  std::string line = "| | | | | | | | | | | | | | | | | | | | | | | | | | |";
  // Bars sit at even positions and cells at odd ones. Column Q is 16 places after A, so its cell
  // is at 2 * 16 + 1 = 33.
  for (const auto& [column, cell] : cells) line[static_cast<std::size_t>(2 * (column - 'A') + 1)] = cell;
  return line;
}

TEST(MapScreenTest, TheGridShowsOnlyKnownSquaresAndWhoseCitiesTheyAre) {
  MapRig rig;
  const MapGrid grid = mapGrid(rig.rs);
  EXPECT_EQ(grid[0], row({{'A', 'F'}}));  // the dragon is not drawn
  EXPECT_EQ(grid[1], row({{'Q', '@'}}));
  // A city that nobody holds gets the same C as a rival's; only the player's own is marked with @.
  EXPECT_EQ(grid[2], row({{'Q', 'C'}}));
  // Q3 lies on this row as well, and its swamp stays blank because he has never seen it.
  EXPECT_EQ(grid[3], row({{'B', 'C'}}));
  EXPECT_EQ(grid[4], row({{'F', 'P'}}));
  EXPECT_EQ(grid[5], row({{'M', 'C'}}));
  EXPECT_EQ(grid[9], row({{'Z', 'D'}}));
  for (const int blank : {6, 7, 8}) EXPECT_EQ(grid[blank], row({}));
}

TEST(MapScreenTest, TheWideMapPicksOutCamelotAndThePlayersSquare) {
  struct Case {
    const char* name;
    std::string_view standing;
    bool camelotKnown;
    int rowShown;
    std::string want;  // the row after its prefix, as sent with colours
  };
  const std::string yellow = colourSequence(14), green = colourSequence(10), blink = colourSequence(137);
  // A picked-out cell is wrapped in its own colour and then yellow again, or the rest of the row
  // would take that colour. When he stands in Camelot, the blink wins over the green.
  const Case cases[] = {
      {"his own square blinks", "F4", true, 4, yellow + "| | | | | |" + blink + "P" + yellow + std::string(row({}).substr(12))},
      {"Camelot is green even unknown", "F4", false, 5,
       yellow + "| | | | | | | | | | | | |" + green + "C" + yellow + "| | | | | | | | | | | | | |"},
      {"in Camelot, Camelot blinks", "M5", true, 5,
       yellow + "| | | | | | | | | | | | |" + blink + "C" + yellow + "| | | | | | | | | | | | | |"},
      {"west of Camelot on its row, both", "C5", true, 5,
       yellow + "| | |" + blink + "P" + yellow + "| | | | | | | | | |" + green + "C" + yellow +
           "| | | | | | | | | | | | | |"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapRig rig;
    rig.remote(true);
    rig.standAt(c.standing);
    // Bit 12 of row 5 is M5, counting column A as bit 0. The rig has already marked Camelot as
    // known, so this must come after it is built.
    if (!c.camelotKnown) rig.rs.player.knownMap.rows[5] &= ~(1u << 12);
    rig.type(" ");
    mapScreen(rig.rs);
    const std::string prefix = colourSequence(15) + "             " + std::to_string(c.rowShown);
    EXPECT_NE(rig.line->sent.find(prefix + c.want + "\r\n"), std::string::npos) << rig.line->sent;
  }
}

TEST(MapScreenTest, TheWideScreenInFull) {
  MapRig rig;
  rig.press(" ");
  mapScreen(rig.rs);
  // The 15 blanks before A match the 13 blanks, the row digit and the first bar below, which puts
  // the letters over their cells.
  std::string want = "<clear>\r\n" + centred("Map of the Kingdom of Brandmere!") + "\r\n" + centred("Thou art at F4") +
                     "\r\n               A B C D E F G H I J K L M N O P Q R S T U V W X Y Z\r\n";
  const MapGrid grid = mapGrid(rig.rs);
  for (int r = 0; r < kRows; ++r) want += "             " + std::to_string(r) + grid[r] + "\r\n";
  want += centred("[LEGEND]") + centred("The DRAGON is at A0") + testing::pauseShown();
  EXPECT_EQ(rig.console.shown, want);
}

TEST(MapScreenTest, TheNarrowScreenShowsTheMapInTwoHalves) {
  MapRig rig;
  rig.rs.player.flags |= kNarrowScreenFlag;
  rig.rs.lineLength = 40;
  rig.rs.kingdom.dragonHoard = 0;
  rig.press("  ");
  mapScreen(rig.rs);
  const MapGrid grid = mapGrid(rig.rs);
  std::string west = "    A B C D E F G H I J K L M\r\n", east = "    N O P Q R S T U V W X Y Z\r\n";
  for (int r = 0; r < kRows; ++r) {
    // A half is 27 characters, 13 cells and 14 bars. The halves overlap at position 26, the bar
    // between M and N, so both are closed on either side.
    west += "  " + std::to_string(r) + grid[r].substr(0, 27) + "\r\n";
    east += "  " + std::to_string(r) + grid[r].substr(26, 27) + "\r\n";
  }
  // The prompt takes 8 + 23 = 31 columns. It is wiped by returning to the start of the line and
  // writing 32 blanks over it.
  const std::string pause = std::string(8, ' ') + "<<*>> Press a Key <<*>>\r" + std::string(32, ' ') + "\r";
  const std::string& shown = rig.console.shown;
  EXPECT_NE(shown.find(west + "\r\n\r\n" + pause + east + "[SLEGEND]\r\nThe DRAGON hast been SLAIN!\r\n" + pause),
            std::string::npos)
      << shown;
  EXPECT_EQ(grid[5].substr(26, 27), "| | | | | | | | | | | | | |");  // no Camelot picked out here
}

TEST(MapScreenTest, CamelotsMShowsTheMap) {
  RoadRig rig;
  rig.standAt("M5");
  // The space answers the pause under the map, after which the menu call returns.
  rig.press("m ");
  camelotMenu(rig.rs);
  EXPECT_EQ(count(rig.console.shown, "Map of the Kingdom of Brandmere!"), 1);
}

}  // namespace
}  // namespace bm2
