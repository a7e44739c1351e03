/*
 * Follows the dragon through its two dealings with the realm: the move that carries it over the
 * map, and the fight with a player who stands on its square. The dragon is known by a special
 * guard count on a county, and its hoard is kept in the kingdom. Chance is governed by searching
 * for a seed whose first draws give the wanted result, so these tests depend on the number and
 * order of the draws the code makes. Fights also need a key queued for each pause before they
 * begin.
 */
#include "crown/dragon.h"

#include <gtest/gtest.h>

#include <vector>

#include "text/fill.h"
#include "door/terminal.h"
#include "realm/questing_menu.h"
#include "realm/realm_rig.h"

namespace bm2 {
namespace {

using testing::RealmRig;
using testing::seedWhere;

// The name must be a square on the map, since the parsed result is used without asking whether
// there is one.
Location at(std::string_view where) { return *Location::parse(where); }

// The first seed whose draws of random(n) come out as `draws`, in order.
std::uint32_t seedDrawing(int n, std::vector<int> draws) {
  // The predicate gets a generator to draw from and gives up at the first number that differs. The
  // limit n has to be the one the code under test draws with, or the sequence will not repeat
  // there.
  return seedWhere([&](Random& dice) {
    for (const int want : draws)
      if (dice.random(n) != want) return false;
    return true;
  });
}

// The realm with the dragon's own words on file.
struct LairRig : RealmRig {
  LairRig() {
    // An entry is its key, its text and a line with a tilde. The text is the key in brackets, so a
    // test can tell which entry was shown without knowing any real wording.
    dir.write("bm2/textmsg1.bml",
              "DRAGONCOMES\n[DRAGONCOMES]\n~\nUPTHINE\n[UPTHINE]\n~\nFEARSOME\n[FEARSOME]\n~\n"
              "DRAGONTIRES\n[DRAGONTIRES]\n~\n");
    // A round sum to start from, so that gains and losses of the hoard are easy to read: a city's
    // 340 makes 5340.
    rs.kingdom.dragonHoard = 5000;
  }
  // Sets the county's mark, the session's note of the square and the player's own place together;
  // a fight needs the three to agree.
  void placeDragon(std::string_view where) {
    square(where).guards = kDragonGuards;
    rs.dragonSquare = at(where);
    rs.player.location = at(where);
  }
  // More than one mark means an old lair was not cleared, and none means the dragon was lost.
  int marks() const {
    int found = 0;
    for (const County& county : rs.kingdom.counties) found += county.guards == kDragonGuards;
    return found;
  }
};

// A draw from 0 to 8 picks the step: 1 to 3 go to the row below, 4 and 5 stay in the row, 6 to 8
// go to the row above, from the left column to the right, and 0 stays put.
TEST(DragonMoveTest, ItStepsByTheTableAndWrapsAtTheEdges) {
  struct Case {
    const char* from;
    std::vector<int> draws;
    const char* to;
  };
  // From L4 an 8 leads to M5, which is Camelot. The next draws go on from there and not from L4:
  // the 0 would leave it in Camelot, so another is drawn, and the 5 moves it on to N5. From L4
  // that 5 would have ended at M4. The edges join up, so Z9 and A0 are neighbours.
  const Case cases[] = {
      {"F5", {0}, "F5"},           {"F5", {1}, "E4"}, {"F5", {2}, "F4"}, {"F5", {3}, "G4"}, {"F5", {4}, "E5"},
      {"F5", {5}, "G5"},           {"F5", {6}, "E6"}, {"F5", {7}, "F6"}, {"F5", {8}, "G6"},
      {"Z9", {8}, "A0"},           {"A0", {1}, "Z9"},  // a dragon at A0 is a dragon, not none
      {"L4", {8, 0, 5}, "N5"},     // Camelot turns it away, a 0 does not let it rest there
      {"M4", {7, 7}, "M6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    LairRig rig;
    rig.placeDragon(c.from);
    rig.rs.rng.seed(seedDrawing(9, c.draws));
    // The move is given only the kingdom and the generator: it finds the dragon by its mark and
    // returns the new square, which the caller has to store.
    rig.rs.dragonSquare = moveTheDragon(rig.rs.kingdom, rig.rs.rng);
    EXPECT_EQ(rig.rs.dragonSquare, at(c.to));
    EXPECT_EQ(rig.square(c.to).guards, kDragonGuards);
    // Also holds for a draw of 0, where the old square and the new one are the same and the mark
    // must survive the clearing.
    EXPECT_EQ(rig.marks(), 1);
    EXPECT_EQ(rig.rs.kingdom.dragonHoard, 5000);
  }
}

// The city entered passes to the dragon and its coffers go to the hoard, 5000 + 340 = 5340, while
// the city left behind loses both owner and mark.
TEST(DragonMoveTest, ItEatsTheCityItTakesAndLeavesItEmpty) {
  LairRig rig;
  rig.makeCity("C3", "Harrowgate", "Lord Kay", 7, 20, 340);
  rig.makeCity("C4", "Dunmere", "The Dragon", kDragonGuards, 20, 0);
  rig.placeDragon("C4");
  rig.rs.rng.seed(seedDrawing(9, {2}));  // one row lower
  rig.rs.dragonSquare = moveTheDragon(rig.rs.kingdom, rig.rs.rng);
  EXPECT_EQ(rig.square("C3").city->owner, "The Dragon");
  EXPECT_EQ(rig.square("C3").city->coffers, 0);
  EXPECT_EQ(rig.rs.kingdom.dragonHoard, 5340);
  EXPECT_EQ(rig.square("C4").city->owner, "");
  EXPECT_EQ(rig.square("C4").guards, 0);
}

TEST(DragonMoveTest, ANewDragonComesWithAThousandAndNeverToCamelot) {
  LairRig rig;
  // Without a mark on the map and with an empty hoard, the move has to bring a new dragon instead
  // of stepping an old one.
  rig.rs.kingdom.dragonHoard = 0;
  // The first place drawn is Camelot (M is the 13th letter); the second is kept.
  rig.rs.rng.seed(seedWhere([](Random& dice) {
    // Draws count from 0, so 12 is M and 3 is D. The && runs from left to right, which keeps the
    // letter before the number as the code draws them; put in another order, these tests would
    // choose a different seed.
    return dice.random(26) == 12 && dice.random(10) == 5 && dice.random(26) == 3 && dice.random(10) == 8;
  }));
  rig.rs.dragonSquare = moveTheDragon(rig.rs.kingdom, rig.rs.rng);
  EXPECT_EQ(rig.rs.dragonSquare, at("D8"));
  EXPECT_EQ(rig.square("D8").guards, kDragonGuards);
  EXPECT_EQ(rig.rs.kingdom.dragonHoard, 1000);
}

TEST(DragonMoveTest, OfSeveralMarksTheLastIsTheDragonAndTheRestAreCleared) {
  LairRig rig;
  rig.makeCity("B1", "Ghostholm", "The Dragon", kDragonGuards, 20, 0);
  rig.square("H2").guards = kDragonGuards;
  // A draw of 0 keeps the chosen dragon where it is, so the result shows which mark was picked and
  // nothing else.
  rig.rs.rng.seed(seedDrawing(9, {0}));
  rig.rs.dragonSquare = moveTheDragon(rig.rs.kingdom, rig.rs.rng);
  EXPECT_EQ(rig.rs.dragonSquare, at("H2"));
  EXPECT_EQ(rig.marks(), 1);
  // A false mark on a city gives the city up as well, or it would go on belonging to a dragon that
  // is not there.
  EXPECT_EQ(rig.square("B1").city->owner, "");
  EXPECT_EQ(rig.square("B1").guards, 0);
}

// The chance is one in 100 less half the retinue, never better than one in 50. Division drops the
// half, so 98 and 99 knights both take off 49 and leave 51.
TEST(DragonFightTest, TheOddsFallWithEveryTwoKnights) {
  struct Case {
    std::uint16_t retinue;
    int odds;
  };
  const Case cases[] = {{0, 100}, {50, 75}, {98, 51}, {99, 51}, {100, 50}, {400, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.retinue);
    LairRig rig;
    rig.placeDragon("F5");
    rig.rs.player.retinue = c.retinue;
    // Any draw but 0 loses the fight. The seed fixes a defeat for every row, so the same two
    // pauses come each time.
    rig.rs.rng.seed(seedWhere([&](Random& dice) { return dice.random(c.odds) != 0; }));
    rig.press("  ");
    fightTheDragon(rig.rs);
    EXPECT_TRUE(rig.shows(fill("knowing thou hast 1 chance in %d of success.", {c.odds})));
  }
}

// A defeat halves the retinue, rounded down, and costs three moves up to the day's budget. A
// player who ends up with no knights loses the purse too.
TEST(DragonFightTest, DefeatCostsKnightsMovesAndALoneKnightsPurse) {
  struct Case {
    const char* name;
    std::uint16_t retinue;
    std::uint16_t movesUsed;
    bool crowned;
    std::uint16_t wantRetinue;
    std::uint16_t wantMoves;
    std::int32_t wantPurse;
    std::string_view told;
  };
  // Seven knights become 7 / 2 = 3. With 18 moves used, three more would make 21, so the count
  // stops at 20 and another message is shown; a monarch with 26 used still has room for 29 of his
  // 30.
  const Case cases[] = {
      {"seven knights leave three", 7, 5, false, 3, 8, 100, "and but 3 remain."},
      {"two knights leave one", 2, 5, false, 1, 8, 100, "and but 1 remain."},
      {"a lone knight is lost first, then the purse", 1, 5, false, 0, 8, 0, "picking at the shiny coins"},
      {"no knights: a prayer, and the purse", 0, 5, false, 0, 8, 0, "a dire need for prayer"},
      {"eighteen moves used end at twenty", 20, 18, false, 10, 20, 100, "You discover you have no moves left!"},
      {"sixteen used end at nineteen", 20, 16, false, 10, 19, 100, "The encounter hast cost thee three moves!"},
      {"the crown's budget is thirty", 20, 26, true, 10, 29, 100, "The encounter hast cost thee three moves!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LairRig rig;
    if (c.crowned) rig.crown();
    rig.placeDragon("F5");
    rig.rs.player.retinue = c.retinue;
    rig.rs.player.movesUsed = c.movesUsed;
    rig.rs.player.purse = 100;
    // The same odds the fight works out for itself; the seed must be sought with this limit, for
    // another one could turn the draw into a victory.
    const int odds = c.retinue >= 100 ? 50 : 100 - c.retinue / 2;
    rig.rs.rng.seed(seedWhere([&](Random& dice) { return dice.random(odds) != 0; }));
    rig.press("  ");
    fightTheDragon(rig.rs);
    EXPECT_EQ(rig.rs.player.retinue, c.wantRetinue);
    EXPECT_EQ(rig.rs.player.movesUsed, c.wantMoves);
    EXPECT_EQ(rig.rs.player.purse, c.wantPurse);
    // Gold lost to the dragon is not destroyed: when the purse of 100 is taken, the hoard stands
    // at 5100.
    EXPECT_EQ(rig.rs.kingdom.dragonHoard, 5000 + 100 - c.wantPurse);
    EXPECT_TRUE(rig.shows(c.told));
    EXPECT_TRUE(rig.shows("[FEARSOME]"));
    // The lone knight has an entry of his own. With no knights at all, neither this text nor the
    // one for a larger retinue is shown.
    EXPECT_EQ(rig.shows("[UPTHINE]"), c.retinue == 1);
    EXPECT_EQ(rig.shows("[DRAGONCOMES]"), c.retinue > 1);
    EXPECT_EQ(rig.square("F5").guards, kDragonGuards);
  }
}

// A lost fight as the caller sees it, byte for byte: with a retinue, and
// with one knight who is lost before it and a purse the dragon takes after.
TEST(DragonFightTest, ALostFightReachesTheCallerAsWritten) {
  const auto colour = [](int c) { return colourSequence(c); };
  // The prompt is preceded by its own colour, which is why the text after the first pause has to
  // set colour 10 again.
  const std::string pause = colour(11) + testing::pauseShown();
  struct Case {
    const char* name;
    std::uint16_t retinue;
    int odds;
    // What differs between the two fights: the lines ahead of the first pause and the ones after
    // the cost in moves. The rest of the expected text is common to both.
    std::string before, after;
  };
  const Case cases[] = {
      {"ten knights", 10, 95, "[DRAGONCOMES]\r\n",
       "More than half thy knights hath been slain, and but 5 remain.\r\n"},
      {"one knight", 1, 100,
       "[UPTHINE]\r\nAlone but undaunted, you urge your reluctant steed toward the foe.\r\n\r\n",
       "Alone, with no retinue to support thee, you realize a dire need for prayer.\r\n"
       "The dragon lies curled about thy purse, picking at the shiny coins with a claw.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LairRig rig;
    // The comparison below is with the bytes sent down the line, so the session has to be a remote
    // one.
    rig.remote();
    rig.placeDragon("F5");
    rig.rs.player.retinue = c.retinue;
    rig.rs.rng.seed(seedWhere([&](Random& dice) { return dice.random(c.odds) != 0; }));
    rig.press("  ");
    fightTheDragon(rig.rs);
    // Starts with the ANSI sequences that erase the screen and send the cursor home. Colour
    // changes and blank lines are part of the comparison, so a harmless-looking change in the
    // order of output will show up here.
    const std::string want =
        "\x1b[2J\x1b[H" + colour(140) + testing::centred("THOU HAST CHOSEN TO SLAY THE FEARSOME DRAGON!") +
        "\r\n\r\n" + colour(10) + "\r\n" +
        fill("Serfs marvel at thy courage, knowing thou hast 1 chance in %d of success.\r\n", {c.odds}) + c.before +
        "\r\n" + pause + colour(10) + "[FEARSOME]\r\n" +
        "lick your wounds and reconsider.  The encounter hast cost thee three moves!\r\n\r\n" + c.after + pause;
    EXPECT_EQ(rig.line->sent, want);
  }
}

// A win by a player who is not the monarch runs straight on into the overthrow, so it needs that
// ceremony's keys and leaves its letters behind the dragon's notice.
TEST(DragonFightTest, TheSlayerTakesTheHoardAndTheCrown) {
  LairRig rig;
  rig.makeCity("C4", "Dunmere", "The Dragon", kDragonGuards, 20, 0);
  rig.placeDragon("C4");
  rig.rs.player.retinue = 150;
  rig.rs.player.purse = 100;
  // With 150 knights the odds are at their floor of 50, and a draw of 0 is the winning one.
  rig.rs.rng.seed(seedWhere([](Random& dice) { return dice.random(50) == 0; }));
  // The fight's pause, the victory's, the overthrow's, and a palace guard of 0.
  rig.press("   0\r");
  fightTheDragon(rig.rs);
  EXPECT_TRUE(rig.shows("THOU HAST SLAIN THE DRAGON!!!!!"));
  EXPECT_TRUE(rig.shows("Long Live our new ruler, Gawain!"));
  EXPECT_EQ(rig.rs.kingdom.dragonHoard, 0);
  EXPECT_EQ(rig.square("C4").guards, 0);
  EXPECT_EQ(rig.square("C4").city->owner, "The Dragon");  // until the next sweep frees it
  EXPECT_TRUE(isMonarch(rig.rs.player));
  EXPECT_EQ(rig.rs.monarchTitledName, "King Gawain");
  EXPECT_EQ(rig.rs.player.purse, 5100);
  const std::vector<Message> letters = rig.letters();
  // More letters may follow from the overthrow, so only the first is checked; the assertion stops
  // the test before an empty list is indexed.
  ASSERT_GE(letters.size(), 1u);
  EXPECT_EQ(letters[0], (Message{"PUBLIC NOTICE",
                                 "12/22/26",
                                 {"Gawain hast slain the DRAGON!", "The kingdom hast been saved from ruin!",
                                  "!!! Long live the new King !!!", "King Arthur hast been dethroned!"},
                                 "The Royal Heralds"}));
}

// Nobody is dethroned here: there is no question about a palace guard, so two keys are enough, and
// no letter is written.
TEST(DragonFightTest, AMonarchWhoSlaysItKeepsHisCrownAndTakesTheHoard) {
  LairRig rig;
  rig.crown();
  rig.placeDragon("F5");
  rig.rs.player.retinue = 100;
  rig.rs.player.purse = 0;
  rig.rs.rng.seed(seedWhere([](Random& dice) { return dice.random(50) == 0; }));
  rig.press("  ");
  fightTheDragon(rig.rs);
  EXPECT_TRUE(rig.shows("Long live King Gawain!"));
  EXPECT_EQ(rig.rs.player.purse, 5000);
  EXPECT_TRUE(rig.letters().empty());
  EXPECT_EQ(rig.square("F5").guards, 0);
}

// The fight may be begun with two moves left although it costs three. At 18 used it goes ahead, at
// 19 the key is not taken.
TEST(DragonFightTest, TheQuestingMenusKAttacksItWithTwoMovesLeft) {
  struct Case {
    std::uint16_t movesUsed;
    bool fights;
  };
  for (const Case c : {Case{18, true}, Case{19, false}}) {
    SCOPED_TRACE(c.movesUsed);
    LairRig rig;
    rig.placeDragon("F5");
    rig.rs.player.retinue = 10;
    rig.rs.player.movesUsed = c.movesUsed;
    // Ten knights give odds of 100 - 5 = 95. The seed makes a fight that does happen a defeat, so
    // a retinue of 5 instead of 10 shows that it took place.
    rig.rs.rng.seed(seedWhere([](Random& dice) { return dice.random(95) != 0; }));
    // K, and the map for the caller whose K is not taken.
    rig.press("km    ");
    questingMenu(rig.rs);
    EXPECT_EQ(rig.shows("THOU HAST CHOSEN TO SLAY THE FEARSOME DRAGON!"), c.fights);
    EXPECT_EQ(rig.rs.player.retinue, c.fights ? 5 : 10);
  }
}

}  // namespace
}  // namespace bm2
