/*
 * Sends scouts out from a prepared square and checks what they report, what they cost and what
 * becomes known on the map. The queued keys give a direction, ended by Enter, and then answer the
 * pause. A plain report costs one move, a scout caught at a city costs a knight and two moves, and
 * one sent over the edge costs a knight and a move and may be followed by another loss. Text is
 * read from the console and colours from the bytes sent to a remote caller.
 */
#include "realm/scouting.h"

#include <gtest/gtest.h>

#include "door/terminal.h"

#include "realm_rig.h"

namespace bm2 {
namespace {

using testing::count;
using testing::RoadRig;

// The parsed result is used without a check, so names passed here must be valid squares.
Location at(std::string_view name) { return *Location::parse(name); }

TEST(ScoutingTest, AScoutReportsTheLandAndTheHeraldsNearIt) {
  RoadRig rig;
  // F3 lies north of the player's F4, as row numbers fall towards the north. The name given here
  // replaces the one lay sets.
  rig.lay("F3", Terrain::kSwamp).name = "Fenwick Mire";
  Player kay = newPlayer("kay", "Kay", true, false, true, "1/5/91");
  Player elaine = newPlayer("elaine", "Elaine", true, false, false, "1/5/91");
  kay.location = elaine.location = at("F3");
  rig.rs.players.push_back(kay);
  rig.rs.players.push_back(elaine);
  // The last move of the budget of 20 can still pay for a scout.
  rig.rs.player.movesUsed = 19;
  // The direction is typed in lower case, which is accepted as well as the capital used in other
  // tests.
  rig.press("n\r ");
  scoutingReport(rig.rs);
  EXPECT_TRUE(isKnown(rig.rs.player, at("F3")));
  EXPECT_EQ(rig.rs.player.movesUsed, 20);
  EXPECT_EQ(rig.rs.player.retinue, 20);
  // Both nobles on the square are reported, in the order of the roll, each with the title that
  // fits.
  EXPECT_NE(rig.console.shown.find(
                "<clear>\r\n\r\n\r\nYour chief scout salutes and asks which\r\ndirection you wish him to reconnoiter.\r\n"
                "\r\n[COMPASS]\r\nDirection? (+ to quit)  n\r\n"
                "\r\nYour scout comes riding back hard,\r\ndismounts, salutes, and says \"My Lord,\r\n"
                "I went to F3 and found Fenwick Mire!\r\n"
                "I saw also the herald of Lord Kay\r\nwho must be somewhere in the vicinity.\r\n\r\n"
                "I saw also the herald of Lady Elaine\r\nwho must be somewhere in the vicinity.\r\n\r\n"
                "You award him a medal and a pat on the back.\r\nHis excursion cost you only one move.\r\n"),
            std::string::npos)
      << rig.console.shown;
}

TEST(ScoutingTest, ACitysGuardsFlayTheScout) {
  struct Case {
    const char* name;
    std::string_view owner;
    int guards;
    std::string_view kayAt;
    std::uint16_t moves;
    std::string_view want;
  };
  // Whether the owner is at home is told only for another noble found on the roll, so Lord Mordred
  // and the player himself get no such line. An empty owner also drops the lines on owner, guards
  // and coins. The plural begins at two warriors, hence "0 warrior".
  const Case cases[] = {
      {"Lord Kay at home", "Lord Kay", 3, "B3", 4,
       "[SCOUTLATE]\r\nRavensholm located at B3.\r\nwhich is owned by Lord Kay\r\nand defended by 3 warriors.\r\n"
       "They have collected 50 coins for their owner\r\nwho is in the city at this time.\r\n"
       "Their daily tax rate is 20 gold pieces.\r\n\r\n[FLAYED]\r\n"},
      {"Lord Kay away, one warrior", "Lord Kay", 1, "Q1", 4,
       "and defended by 1 warrior.\r\nThey have collected 50 coins for their owner\r\nWho is not there at present.\r\n"},
      {"an owner on no roll", "Lord Mordred", 0, "Q1", 4,
       "and defended by 0 warrior.\r\nThey have collected 50 coins for their owner\r\n"
       "Their daily tax rate is 20 gold pieces.\r\n"},
      {"the player's own city", "Lord Gawain", 3, "B3", 4,
       "They have collected 50 coins for their owner\r\nTheir daily tax rate is 20 gold pieces.\r\n"},
      {"an unheld city", "", 3, "B3", 19,
       "[SCOUTLATE]\r\nRavensholm located at B3.\r\nTheir daily tax rate is 20 gold pieces.\r\n\r\n[FLAYED]\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoadRig rig;
    // From B4 the answer N leads to Ravensholm at B3.
    rig.standAt("B4");
    rig.square("B3").city->owner = std::string(c.owner);
    rig.square("B3").guards = static_cast<std::int16_t>(c.guards);
    Player kay = newPlayer("kay", "Kay", true, false, true, "1/5/91");
    kay.location = at(c.kayAt);
    rig.rs.players.push_back(kay);
    rig.rs.player.movesUsed = c.moves;
    rig.press("N\r ");
    scoutingReport(rig.rs);
    EXPECT_NE(rig.console.shown.find(c.want), std::string::npos) << rig.console.shown;
    // Adding both counts catches a report that gives the two contrary lines at once, as well as
    // one that gives neither.
    EXPECT_EQ(count(rig.console.shown, "who is in the city") + count(rig.console.shown, "Who is not there"),
              c.owner == "Lord Kay" ? 1 : 0);
    EXPECT_EQ(rig.rs.player.retinue, 19);
    // Two moves are charged but the day ends at 20, so 19 becomes 20 and not 21.
    EXPECT_EQ(rig.rs.player.movesUsed, c.moves == 19 ? 20 : c.moves + 2);
    EXPECT_TRUE(isKnown(rig.rs.player, at("B3")));
  }
}

// The blue must stand right before the scout's late report, and after the pause the text must be
// left white.
TEST(ScoutingTest, TheCompassIsYellowAndTheFlayedScoutsReportBlue) {
  RoadRig rig;
  rig.remote(true);
  rig.standAt("B4");
  rig.type("N\r ");
  scoutingReport(rig.rs);
  const std::string& sent = rig.line->sent;
  EXPECT_NE(sent.find(colourSequence(14) + "\r\n[COMPASS]\r\nDirection? (+ to quit)  "), std::string::npos) << sent;
  EXPECT_NE(sent.find(colourSequence(9) + "[SCOUTLATE]\r\n"), std::string::npos) << sent;
  EXPECT_EQ(sent.substr(sent.rfind('\x1b')), colourSequence(15));
}

TEST(ScoutingTest, ScoutsSentOverTheEdgeAreLost) {
  struct Case {
    std::string_view from, answer;
    std::uint16_t retinue, moves;
    int wantRetinue, wantMoves, lost;
  };
  // Row 0 is the northern edge, row 9 the southern, and A and Z the western and eastern. An errand
  // is lost for each edge crossed: C9 to the south-east crosses one, while A0 to the north-west
  // crosses two and costs 2 knights and 2 moves, from 20 to 18 and from 3 to 5.
  const Case cases[] = {
      {"F0", "N", 20, 3, 19, 4, 1},   {"F9", "S", 20, 3, 19, 4, 1}, {"A4", "W", 20, 3, 19, 4, 1},
      {"Z4", "E", 20, 3, 19, 4, 1},   {"C9", "SE", 20, 3, 19, 4, 1}, {"A5", "NW", 20, 3, 19, 4, 1},
      {"A0", "NW", 20, 3, 18, 5, 2},
      // The mends: one knight sent on two lost errands leaves none, never
      // 65535; the moves they cost stop at the day's budget.
      {"A0", "NW", 1, 3, 0, 5, 2},    {"Z9", "SE", 20, 19, 18, 20, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + std::string(c.answer));
    RoadRig rig;
    rig.standAt(c.from);
    // Copied after standAt, which marks the starting square, so the later comparison shows that a
    // lost scout adds nothing to the map.
    const KnownMap before = rig.rs.player.knownMap;
    rig.rs.player.retinue = c.retinue;
    rig.rs.player.movesUsed = c.moves;
    rig.press(std::string(c.answer) + "\r  ");
    scoutingReport(rig.rs);
    EXPECT_EQ(rig.rs.player.retinue, c.wantRetinue);
    EXPECT_EQ(rig.rs.player.movesUsed, c.wantMoves);
    EXPECT_EQ(rig.rs.player.knownMap, before);
    EXPECT_EQ(count(rig.console.shown, "Your scout dropped off the edge of the\r\nworld and is lost forever!"), c.lost);
  }
}

TEST(ScoutingTest, TheScoutsAnswerIsAskedUntilItIsADirectionOrPlus) {
  RoadRig rig;
  rig.rs.player.flags |= kExpertModeFlag;
  // Taken once the expert flag is set, so comparing whole records proves that refused answers and
  // quitting change nothing.
  const Player before = rig.rs.player;
  // The x, the empty line and NN are each asked again, and the plus ends the asking, which makes
  // four prompts.
  rig.press("x\r\rNN\r+\r");
  scoutingReport(rig.rs);
  EXPECT_EQ(rig.rs.player, before);
  EXPECT_EQ(count(rig.console.shown, "Direction? (+ to quit)  "), 4);
  EXPECT_EQ(rig.console.shown.find("[COMPASS]"), std::string::npos);
}

TEST(ScoutingTest, TheScoutHearsNoMoreThanTwoLetters) {
  // A third letter typed is never read, so "NEx" sends him north-east.
  RoadRig rig;
  rig.rs.player.flags |= kExpertModeFlag;
  // Were the x kept, the answer would be refused and the plus would quit at a second prompt. Read
  // as NE, it leads from F4 one column east and one row north, to G3.
  rig.press("NEx\r+\r ");
  scoutingReport(rig.rs);
  EXPECT_EQ(count(rig.console.shown, "Direction? (+ to quit)  "), 1);
  EXPECT_TRUE(isKnown(rig.rs.player, at("G3")));
  EXPECT_EQ(rig.rs.player.movesUsed, 1);
}

// The refusal comes at once, before a direction is asked, so the one key is for the pause and no
// move is spent.
TEST(ScoutingTest, NoKnightsNoScouts) {
  RoadRig rig;
  rig.rs.player.retinue = 0;
  rig.press(" ");
  scoutingReport(rig.rs);
  EXPECT_EQ(rig.console.shown.find("<clear>\r\n\r\n\r\nThou hast no knights to send scouting!\r\n"), 0u);
  EXPECT_EQ(rig.rs.player.movesUsed, 0);
}

}  // namespace
}  // namespace bm2
