/*
 * Plays arrivals on a square against a scripted keyboard and chosen dice, then checks the player's
 * record, the square and the exact text shown. A test builds a fresh rig, shapes square F4 or
 * moves the player, queues the keys that the prompts and pauses will consume, and makes one call
 * into the code under test. Where a random event matters, a seed is first searched for whose
 * opening draws give the wanted results, so the order and bounds of the draws are part of what is
 * tested. Plain text is read from the console, while colours are read from what is sent down a
 * remote line. The last tests turn to the decree that sets a patrol on a square, whose mark the
 * arrival tests also use.
 */
#include "realm/road_arrival.h"

#include <gtest/gtest.h>

#include "door/terminal.h"
#include "realm/patrol.h"
#include "realm_rig.h"

namespace bm2 {
namespace {

using testing::centred;
using testing::count;
using testing::RoadRig;
using testing::seedWhere;

// The bare words of the pause without padding or wipe, so that pauses can be counted wherever they
// fall in the output.
constexpr std::string_view kPause = "<<*>> Press a Key <<*>>";

// The dice of one arrival, in the order it draws them: the terrain's own
// draw (forest, mountains, plain), then the share of knights lost.
struct Dice {
  // Minus one leaves a draw out of the seed search. It must stay so where the arrival makes no
  // such draw, as in a desert, or the search would consume a number that the arrival spends on the
  // share.
  int terrain = -1;  // random(10) in a forest or on a plain, random(30) + 1 in the mountains
  // Used as a divisor and not as a percentage: a share of 6 costs 20 / 6 = 3 knights, a share of
  // 10 costs 2. The possible values run from 6 to 10.
  int share = -1;    // random(5) + 6
};

// Finds a seed whose first draws are the wanted ones. The predicate has to ask for the same draws,
// in the same order and with the same bounds, as the arrival does; if the arrival gains, loses or
// reorders a draw, this must change with it or the cases will get other dice than they name.
std::uint32_t seedFor(Terrain terrain, Dice want) {
  return seedWhere([&](Random& dice) {
    if (want.terrain >= 0) {
      // The mountains number their draw from 1 to 30, the other terrains from 0 to 9, so the same
      // wanted number means a different draw depending on the terrain.
      const int got = terrain == Terrain::kMountains ? dice.random(30) + 1 : dice.random(10);
      if (got != want.terrain) return false;
    }
    // With no share wanted the test stops before drawing, and with neither draw wanted the first
    // seed tried is accepted.
    return want.share < 0 || dice.random(5) + 6 == want.share;
  });
}

// Runs each row on a new rig, so no toll or streak leaks from one case into the next. The rows sit
// on the edges of the rules: the last value that triggers an event is paired with the first that
// does not, such as ten and eleven knights in the forest or ten and eleven potions in the
// mountains.
TEST(RoadArrivalTest, EachTerrainPlaysItsEventAndTakesItsToll) {
  struct Case {
    const char* name;
    Terrain terrain;
    // An empty pair means that the outcome must not depend on the dice, for instance because the
    // player stays put in a desert or a patrol holds the forest.
    Dice dice;
    // Passed to the arrival as its second argument: true when the player stays where he is. A stay
    // costs no move and no knights, but it still lengthens a desert streak.
    bool remain = false;
    // The values before the arrival. A guards value of -1 marks a patrolled square, and the streak
    // counts the desert squares already crossed in a row.
    int guards = 0, streak = 0, moves = 5, retinue = 20, charity = 0, purse = 100;
    // afterwards
    int wantMoves, wantRetinue, wantStreak, wantPurse = 100, wantCharity = 0, wantPotions = 0;
    std::vector<std::string> shown = {};
    // Text that must be absent. Many rows name both \"Alas!\" and \"Happily\" to show that the
    // losses were not reckoned at all, which differs from a reckoned loss of none.
    std::vector<std::string_view> notShown = {};
  };
  // In the desert the loss is the retinue divided by the share, rounded down, times one more than
  // the new streak. The first square with share 6 gives 20 / 6 = 3, times 2, so 6; the second with
  // share 10 gives 2 times 3, again 6. After nine squares it would be 3 times 11 = 33, which is
  // held to the 20 knights present. For 30000 knights, 3000 times 3 gives 9000, although 30000
  // times 3 would not fit in 16 bits. Swamps and mountains take the plain quotient once.
  const Case cases[] = {
      {.name = "the first desert square costs twice the share", .terrain = Terrain::kDesert, .dice = {-1, 6}, .wantMoves = 6,
       .wantRetinue = 14, .wantStreak = 1,
       .shown = {"[DESERT]", "Alas! 6 of thy knights were slain this move.\r\nThou hast but 14 of thy retinue left.\r\n"}},
      {.name = "the second desert square in a row thrice", .terrain = Terrain::kDesert, .dice = {-1, 10}, .streak = 1, .wantMoves = 6,
       .wantRetinue = 14, .wantStreak = 2, .shown = {"Alas! 6 of thy knights"}},
      {.name = "a long desert takes no more than the whole retinue", .terrain = Terrain::kDesert, .dice = {-1, 6}, .streak = 9,
       .wantMoves = 6, .wantRetinue = 0, .wantStreak = 10, .shown = {"Alas! 20 of thy knights"}},
      {.name = "a great retinue's loss is reckoned without wrapping", .terrain = Terrain::kDesert, .dice = {-1, 10}, .streak = 1,
       .retinue = 30000, .wantMoves = 6, .wantRetinue = 21000, .wantStreak = 2,
       .shown = {"Alas! 9000 of thy knights"}},
      {.name = "staying put in the desert lengthens the streak but costs nothing", .terrain = Terrain::kDesert, .dice = {}, .remain = true,
       .streak = 1, .wantMoves = 5, .wantRetinue = 20, .wantStreak = 2, .shown = {"[DESERT]"},
       .notShown = {"Alas!", "Happily"}},
      {.name = "an empty retinue loses nothing and hears nothing of it", .terrain = Terrain::kDesert, .dice = {}, .retinue = 0,
       .wantMoves = 6, .wantRetinue = 0, .wantStreak = 1, .notShown = {"Alas!", "Happily"}},
      {.name = "a loss of none is a happy one", .terrain = Terrain::kSwamp, .dice = {-1, 10}, .retinue = 9, .wantMoves = 7, .wantRetinue = 9,
       .wantStreak = 0, .shown = {"[SWAMP]", "Happily, no knights were lost this move.\r\n"}},
      {.name = "a swamp costs two moves and a share", .terrain = Terrain::kSwamp, .dice = {-1, 10}, .streak = 3, .wantMoves = 7,
       .wantRetinue = 18, .wantStreak = 0, .shown = {"Alas! 2 of thy knights"}},
      {.name = "one knight lost was slain", .terrain = Terrain::kSwamp, .dice = {-1, 10}, .retinue = 10, .wantMoves = 7,
       .wantRetinue = 9, .wantStreak = 0, .shown = {"Alas! 1 of thy knights was slain this move.\r\n"}},
      {.name = "a swamp on the last move ends at the budget", .terrain = Terrain::kSwamp, .dice = {-1, 10}, .moves = 19, .wantMoves = 20,
       .wantRetinue = 18, .wantStreak = 0},
      {.name = "staying in a swamp cuts an overspent day to the budget", .terrain = Terrain::kSwamp, .dice = {}, .remain = true, .moves = 25,
       .wantMoves = 20, .wantRetinue = 20, .wantStreak = 0, .notShown = {"Alas!"}},
      {.name = "the merry men spare a kind rich man's purse", .terrain = Terrain::kForest, .dice = {1}, .retinue = 10, .charity = 60,
       .purse = 600, .wantMoves = 6, .wantRetinue = 10, .wantStreak = 0, .wantPurse = 600, .wantCharity = 30,
       .shown = {"[FOREST]", "[ROBINHOOD]", "[KEEPYOURPURSE]"}, .notShown = {"[300GP]", "Alas!", "Happily"}},
      {.name = "the merry men fill a kind poor man's purse", .terrain = Terrain::kForest, .dice = {0}, .retinue = 1, .charity = 51,
       .purse = 500, .wantMoves = 6, .wantRetinue = 1, .wantStreak = 0, .wantPurse = 800, .wantCharity = 21,
       .shown = {"[300GP]"}},
      {.name = "the merry men empty an unkind man's purse", .terrain = Terrain::kForest, .dice = {1}, .retinue = 10, .charity = 50,
       .purse = 250, .wantMoves = 6, .wantRetinue = 10, .wantStreak = 0, .wantPurse = 0, .wantCharity = 50,
       .shown = {centred("that your gold is gone, as are the merry men.")}},
      {.name = "the merry men fill an unkind man's empty purse", .terrain = Terrain::kForest, .dice = {1}, .retinue = 10, .charity = -40,
       .purse = 0, .wantMoves = 6, .wantRetinue = 10, .wantStreak = 0, .wantPurse = 100, .wantCharity = -40,
       .shown = {centred("that they have filled it with 100 gold pieces!")}},
      {.name = "the merry men stay away on a draw of 2", .terrain = Terrain::kForest, .dice = {2}, .retinue = 10, .wantMoves = 6,
       .wantRetinue = 10, .wantStreak = 0, .notShown = {"[ROBINHOOD]"}},
      {.name = "the merry men keep clear of eleven knights", .terrain = Terrain::kForest, .dice = {0}, .retinue = 11, .wantMoves = 6,
       .wantRetinue = 11, .wantStreak = 0, .notShown = {"[ROBINHOOD]"}},
      {.name = "the merry men do not come to one who stays put", .terrain = Terrain::kForest, .dice = {0}, .remain = true, .retinue = 5,
       .wantMoves = 5, .wantRetinue = 5, .wantStreak = 0, .notShown = {"[ROBINHOOD]"}},
      {.name = "a patrolled forest is safe", .terrain = Terrain::kForest, .dice = {}, .guards = -1, .retinue = 5, .wantMoves = 6,
       .wantRetinue = 5, .wantStreak = 0,
       .shown = {"[FOREST]\r\nKing Arthur has placed a patrol upon these roads, and\r\n"
                 "they are safe from bandits for the duration of this reign.\r\n"},
       .notShown = {"[ROBINHOOD]"}},
      {.name = "ten unbroken potions in the mountains", .terrain = Terrain::kMountains, .dice = {10, 10}, .wantMoves = 6, .wantRetinue = 18,
       .wantStreak = 0, .wantPotions = 10,
       .shown = {"[MOUNTAINS]\r\nLucky you!  10 of them are unbroken!\r\nYour potion inventory is now 10\r\n"
                 "Alas! 2 of thy knights"}},
      {.name = "eleven potions are all broken", .terrain = Terrain::kMountains, .dice = {11, 6}, .wantMoves = 6, .wantRetinue = 17,
       .wantStreak = 0, .notShown = {"Lucky you!"}},
      {.name = "no potions for one who stays put in the mountains", .terrain = Terrain::kMountains, .dice = {1}, .remain = true,
       .wantMoves = 5, .wantRetinue = 20, .wantStreak = 0, .notShown = {"Lucky you!", "Alas!"}},
      {.name = "a patrol spares the mountain passes", .terrain = Terrain::kMountains, .dice = {}, .guards = -1, .wantMoves = 6,
       .wantRetinue = 20, .wantStreak = 0, .shown = {"King Arthur has placed a patrol"},
       .notShown = {"[MOUNTAINS]", "Alas!", "Happily"}},
      {.name = "a fast ride over the plain", .terrain = Terrain::kPlain, .dice = {2}, .wantMoves = 5, .wantRetinue = 20, .wantStreak = 0,
       .shown = {"[PLAINS]\r\n\r\nAnd today is no exception!  You move so\r\nquickly that this move is not counted.\r\n"}},
      {.name = "a fast ride even on the last move", .terrain = Terrain::kPlain, .dice = {0}, .moves = 19, .wantMoves = 19, .wantRetinue = 20,
       .wantStreak = 0},
      {.name = "an ordinary ride over the plain", .terrain = Terrain::kPlain, .dice = {3}, .streak = 4, .wantMoves = 6, .wantRetinue = 20,
       .wantStreak = 0, .notShown = {"no exception", "Alas!", "Happily"}},
      {.name = "no fast ride for one who stays put", .terrain = Terrain::kPlain, .dice = {0}, .remain = true, .wantMoves = 5,
       .wantRetinue = 20, .wantStreak = 0, .notShown = {"no exception"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoadRig rig;
    // F4 is where the rig has already put the player, so changing this square changes the ground
    // under him.
    rig.lay("F4", c.terrain, static_cast<std::int16_t>(c.guards));
    Player& player = rig.rs.player;
    // The day's budget is 20 moves. A swamp takes two, so 5 becomes 7, but 19 becomes 20 and not
    // 21; even a stay there brings 25 down to 20. On the plain a draw of 2 leaves the move
    // uncounted while a draw of 3 counts it.
    player.movesUsed = static_cast<std::uint16_t>(c.moves);
    // The merry men come to a retinue of 10 but not to one of 11, whatever the forest's draw.
    player.retinue = static_cast<std::uint16_t>(c.retinue);
    // Charity above 50 counts as kind and costs 30 points when the merry men come: 51 falls to 21.
    // The kind man with 500 in his purse gains 300, the one with 600 keeps what he has. At 50 or
    // less charity is untouched, a purse of 250 is emptied and an empty one gets 100.
    player.charity = static_cast<std::int16_t>(c.charity);
    player.purse = c.purse;
    rig.rs.desertStreak = c.streak;
    // Set beforehand so that the check after the call proves that the arrival clears it when no
    // rival stands on the square.
    rig.rs.rivalMet = true;
    // Seeded just before the call, so that the arrival's own first draw is the one the search
    // matched.
    rig.rs.rng.seed(seedFor(c.terrain, c.dice));
    rig.press(" ");
    arriveOnSquare(rig.rs, c.remain);

    EXPECT_EQ(player.movesUsed, c.wantMoves);
    EXPECT_EQ(player.retinue, c.wantRetinue);
    EXPECT_EQ(rig.rs.desertStreak, c.wantStreak);
    EXPECT_EQ(player.purse, c.wantPurse);
    EXPECT_EQ(player.charity, c.wantCharity);
    // The mountains' draw is itself the number of potions: 10 adds ten, while 11 is past the limit
    // and adds none.
    EXPECT_EQ(player.potions, c.wantPotions);
    EXPECT_FALSE(rig.rs.rivalMet);
    const std::string& shown = rig.console.shown;
    // Position zero, not merely present: the line naming the square must come before any event.
    EXPECT_EQ(shown.find(centred("Thou art at F4 which is Test Land.")), 0u) << shown;
    EXPECT_TRUE(shown.ends_with(testing::pauseShown()));
    for (const std::string& want : c.shown) EXPECT_NE(shown.find(want), std::string::npos) << want << "\n" << shown;
    for (const std::string_view unwanted : c.notShown) EXPECT_EQ(shown.find(unwanted), std::string::npos) << unwanted;
  }
}

// Moves the player to a square not yet on his map, since the rig marks the starting square F4 as
// known.
TEST(RoadArrivalTest, TheArrivalMarksTheSquareOnTheMap) {
  RoadRig rig;
  rig.rs.player.location = Location{'Q', '7'};
  ASSERT_FALSE(isKnown(rig.rs.player, rig.rs.player.location));
  rig.press(" ");
  arriveOnSquare(rig.rs, false);
  EXPECT_TRUE(isKnown(rig.rs.player, Location{'Q', '7'}));
  // The map keeps one bit mask per row, indexed by the digit, with column A at bit 0. Q is the
  // seventeenth letter and so sits at bit 16; comparing the whole row also shows that no neighbour
  // in it was marked.
  EXPECT_EQ(rig.rs.player.knownMap.rows[7], 1u << 16);
}

// The dragon is recognised by the square's guards value and takes the place of the mountains' own
// event: no mountain text, no knights lost, one move spent and the desert streak ended.
TEST(RoadArrivalTest, TheDragonChasesThePlayerOffHisSquare) {
  RoadRig rig;
  rig.lay("F4", Terrain::kMountains, kDragonGuards);
  rig.rs.desertStreak = 2;
  // With a caller on the line the colour sequences can be read from what was sent, while the
  // console text is compared without them.
  rig.remote(true);
  rig.type(" ");
  arriveOnSquare(rig.rs, false);
  const std::string& shown = rig.console.shown;
  EXPECT_NE(rig.line->sent.find(colourSequence(12) + "\r\nA gargantuan"), std::string::npos);
  // Taking everything from the last escape character onward checks that the text is left in white
  // and that nothing is sent after that colour change.
  EXPECT_EQ(rig.line->sent.substr(rig.line->sent.rfind('\x1b')), colourSequence(15));
  EXPECT_NE(shown.find("\r\nA gargantuan, horn-scaled dragon belching fire and spewing noxious liquids\r\n"
                       "comes racing toward you from the mountains.  Your agile steed carries you\r\n[BONEYARD]\r\n\r\n"),
            std::string::npos);
  EXPECT_EQ(shown.find("[MOUNTAINS]"), std::string::npos);
  EXPECT_EQ(rig.rs.player.movesUsed, 1);
  EXPECT_EQ(rig.rs.player.retinue, 20);
  EXPECT_EQ(rig.rs.desertStreak, 0);
}

// Covers Camelot at M5, where the arrival itself shows nothing, and an ordinary city at B3, which
// prints its own visit. The move is counted in both.
TEST(RoadArrivalTest, CitiesEndTheArrivalWithoutAPause) {
  for (const char* city : {"M5", "B3"}) {
    SCOPED_TRACE(city);
    RoadRig rig;
    rig.standAt(city);
    rig.press(" ");
    arriveOnSquare(rig.rs, false);
    const std::string& shown = rig.console.shown;
    const bool camelot = std::string(city) == "M5";
    // Only the city visit's own pause: the arrival adds none.
    EXPECT_EQ(count(shown, kPause), camelot ? 0 : 1);
    EXPECT_EQ(shown.find("Thou art at M5"), std::string::npos);
    EXPECT_EQ(shown.empty(), camelot);
    EXPECT_EQ(shown.find("This is the city of") != std::string::npos, !camelot);
    EXPECT_EQ(rig.rs.player.movesUsed, 1);
  }
}

TEST(RoadArrivalTest, KnightsLeftBehindAreEmployedOnlyByAnAnswerInRange) {
  RoadRig rig;
  rig.lay("F4", Terrain::kPlain, 5);
  rig.rs.rng.seed(seedFor(Terrain::kPlain, {5}));
  // Six is more than the five knights there and -1 is below zero, so both are asked again; 3 is
  // taken, giving 20 + 3 = 23 with 2 left behind. The space answers the closing pause.
  rig.press("6\r-1\r3\r ");
  arriveOnSquare(rig.rs, true);
  EXPECT_EQ(rig.rs.player.retinue, 23);
  EXPECT_EQ(rig.square("F4").guards, 2);
  const std::string& shown = rig.console.shown;
  // The full offer, not just its question, is repeated after each refused answer, hence three
  // times for three answers.
  EXPECT_EQ(count(shown, centred("There are 5 knights who hath been") + centred("[ABANDONED]") +
                             centred("How many wilt thou employ?")),
            3);
  EXPECT_EQ(rig.rs.player.movesUsed, 0);
}

TEST(RoadArrivalTest, TheOfferOfKnightsIsGreenItsQuestionYellowAndTheAnswerWhite) {
  RoadRig rig;
  rig.remote(true);
  rig.lay("F4", Terrain::kPlain, 5);
  rig.rs.rng.seed(seedFor(Terrain::kPlain, {5}));
  rig.type("3\r ");
  arriveOnSquare(rig.rs, true);
  EXPECT_NE(rig.line->sent.find(colourSequence(10) + centred("There are 5 knights who hath been") +
                                centred("[ABANDONED]") + colourSequence(14) + centred("How many wilt thou employ?") +
                                colourSequence(15) + "3"),
            std::string::npos)
      << rig.line->sent;
}

// An answer that holds no number settles the question without a second asking. The dice need no
// seed here, because the rig's 20 knights are too many for the merry men to come.
TEST(RoadArrivalTest, AnAnswerOfNothingEmploysNobody) {
  RoadRig rig;
  rig.lay("F4", Terrain::kForest, 7);
  rig.press("none\r ");
  arriveOnSquare(rig.rs, false);
  EXPECT_EQ(rig.rs.player.retinue, 20);
  EXPECT_EQ(rig.square("F4").guards, 7);
}

// Two rivals share the square, and the one earlier on the roll is met; Elaine is added first, so
// Kay must not be named. On the plain she is only sighted and the flag is raised, while in the
// forest the encounter leads to battle and leaves it down.
TEST(RoadArrivalTest, TheFirstRivalOnTheSquareIsMet) {
  struct Case {
    const char* name;
    Terrain terrain;
    std::string_view want;
    bool rivalMet;
  };
  const Case cases[] = {
      {"his banner is seen across the plain", Terrain::kPlain,
       "Off across the plain you see a fluttering banner", true},
      {"he is met in the forest", Terrain::kForest, "You have encountered one of your rivals!", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoadRig rig;
    rig.lay("F4", c.terrain);
    Player kay = newPlayer("kay", "Kay", true, false, true, "1/5/91");
    Player elaine = newPlayer("elaine", "Elaine", true, false, false, "1/5/91");
    kay.location = elaine.location = Location{'F', '4'};
    elaine.retinue = 0;  // off the plain she must fight, and falls at once
    rig.rs.players.push_back(elaine);
    rig.rs.players.push_back(kay);
    rig.press("  ");
    // Staying put keeps the terrain's own random events, the fast ride and the merry men, out of
    // this test.
    arriveOnSquare(rig.rs, true);
    const std::string& shown = rig.console.shown;
    EXPECT_NE(shown.find(c.want), std::string::npos) << shown;
    EXPECT_EQ(rig.rs.rivalMet, c.rivalMet);
    EXPECT_GE(count(shown, "Lady Elaine"), 1);
    EXPECT_EQ(count(shown, "Lord Kay"), 0);
    // The meeting's pause, and off the plain the ransom's after the battle.
    EXPECT_EQ(count(shown, kPause), c.rivalMet ? 1 : 2);
  }
}

TEST(RoadArrivalTest, RivalsMeetInTheseWords) {
  RoadRig rig;
  Player kay = newPlayer("kay", "Kay", true, false, true, "1/5/91");
  kay.location = Location{'F', '4'};
  kay.retinue = 0;  // the battle that follows is over at once
  rig.rs.players.push_back(kay);
  rig.lay("F4", Terrain::kSwamp);
  rig.press("  ");
  // The argument is an index into the roll, and entry 0 is already taken, so the newly added Kay
  // is at 1.
  meetRival(rig.rs, 1);
  const std::string meeting = "\r\n\r\n" + centred("You have encountered one of your rivals!") + centred("It is Lord Kay!") +
                              centred("Your guard is made up of 20 knights.") + "\r\n" + testing::pauseShown();
  EXPECT_EQ(rig.console.shown.substr(0, meeting.size()), meeting);
  // Searching from the end of the meeting text proves that the capture is told after the pause and
  // not before it.
  EXPECT_NE(rig.console.shown.find("Thou hast captured Lord Kay", meeting.size()), std::string::npos);
}

// The warning needs a hired contract, at least 4 charity and a count of exactly one move after the
// arrival is reckoned. A ride from 0 makes it 1 and is warned, a ride from 1 makes it 2 and is
// not; a stay leaves the count alone, so there the results are reversed.
TEST(RoadArrivalTest, TheOldManWarnsAThreatenedNobleOnTheFirstMoveOnce) {
  struct Case {
    const char* name;
    std::uint16_t contract;
    int charity, moves;
    bool warned;
    bool remain = false;
  };
  const Case cases[] = {
      {"highwaymen hired against him", kHighwaymenContractFlag, 4, 0, true},
      {"a cutpurse hired against him", kCutpurseContractFlag, 4, 0, true},
      {"no thugs", 0, 40, 0, false},
      {"too little charity", kHighwaymenContractFlag, 3, 0, false},
      {"not his first move", kHighwaymenContractFlag, 4, 1, false},
      {"staying put before his first move", kHighwaymenContractFlag, 4, 0, false, true},
      {"staying put after his first move", kHighwaymenContractFlag, 4, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoadRig rig;
    rig.lay("F4", Terrain::kForest);
    rig.rs.player.flags |= c.contract;
    rig.rs.player.charity = static_cast<std::int16_t>(c.charity);
    rig.rs.player.movesUsed = static_cast<std::uint16_t>(c.moves);
    rig.press("  ");
    arriveOnSquare(rig.rs, c.remain);
    const std::string hint = centred("too late already, but if thou shouldst travel to A9 and type");
    EXPECT_EQ(count(rig.console.shown, hint), c.warned ? 1 : 0);
    // The flag is what limits the warning to once, so it must stay down when nothing was said.
    EXPECT_EQ(rig.rs.oldManSpoken, c.warned);
    if (!c.warned) continue;
    // Once a visit: the next day's first move, in the same call, hears nothing.
    rig.rs.player.movesUsed = 0;
    rig.press(" ");
    // This ride again brings the count from 0 to 1 with contract and charity as before, so the
    // flag alone keeps the hint from appearing twice.
    arriveOnSquare(rig.rs, false);
    EXPECT_EQ(count(rig.console.shown, hint), 1);
  }
}

TEST(RoadArrivalTest, TheOldMansWordsAreGreenBetweenWhite) {
  RoadRig rig;
  rig.remote(true);
  rig.lay("F4", Terrain::kForest);
  rig.rs.player.flags |= kCutpurseContractFlag;
  rig.rs.player.charity = 4;
  rig.type("  ");
  arriveOnSquare(rig.rs, false);
  const std::string& sent = rig.line->sent;
  EXPECT_NE(sent.find("\r\n\r\n" + colourSequence(15) +
                      centred("You come upon a familiar-looking old man squatting beside the road.  He")),
            std::string::npos)
      << sent;
  EXPECT_NE(sent.find(colourSequence(2) + centred("\"Thou art beset by dangers which thy enemies have placed upon thee,")),
            std::string::npos);
  EXPECT_NE(sent.find(colourSequence(15) +
                      centred("You thank the old man and offer your purse.  He refuses it and hobbles away.")),
            std::string::npos);
}

// A decree costs exactly 100 knights: 130 leaves 30 and the guards become -1, the mark that the
// arrival reads as a patrol. With 99, or on a refusal, neither number changes. Enter is passed
// over without an echo, so the later y appears directly after the question.
TEST(PatrolDecreeTest, AHundredKnightsFreeTheSquareOfBandits) {
  struct Case {
    const char* name;
    std::string_view keys;
    int retinue;
    int wantRetinue, wantGuards;
    std::string_view want;
  };
  const Case cases[] = {
      {"decreed", "y ", 130, 30, -1,
       "y\r\n\r\nThy vassals thank thee for thy gallant sacrifices\r\nin the interest of crime reduction.\r\n"
       "Thou hast 30 knights remaining with thee.\r\n\r\n"},
      {"too few knights", "y ", 99, 99, 0, "y\r\nThou hast insufficient knights for thy decree!\r\n"},
      {"not decreed", "n", 130, 130, 0, "Is this thy decree, your highness?  (Y/N) n\r\n"},
      {"Enter is no answer", "\ry ", 130, 30, -1, "(Y/N) y\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoadRig rig;
    rig.crown();
    rig.lay("F4", Terrain::kForest);
    rig.rs.player.retinue = static_cast<std::uint16_t>(c.retinue);
    rig.press(c.keys);
    patrolDecree(rig.rs);
    EXPECT_EQ(rig.rs.player.retinue, c.wantRetinue);
    EXPECT_EQ(rig.square("F4").guards, c.wantGuards);
    EXPECT_NE(rig.console.shown.find(c.want), std::string::npos) << rig.console.shown;
  }
}

// Runs both the granted and the refused decree, since each path has to restore white by itself
// before returning.
TEST(PatrolDecreeTest, AnAnsweredDecreeLeavesTheTextWhite) {
  for (const int retinue : {130, 99}) {
    SCOPED_TRACE(retinue);
    RoadRig rig;
    rig.remote(true);
    rig.crown();
    rig.lay("F4", Terrain::kForest);
    rig.rs.player.retinue = static_cast<std::uint16_t>(retinue);
    rig.type("y ");
    patrolDecree(rig.rs);
    const std::string& sent = rig.line->sent;
    EXPECT_EQ(sent.substr(sent.rfind('\x1b')), colourSequence(15)) << sent;
  }
}

}  // namespace
}  // namespace bm2
