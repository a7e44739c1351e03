/*
 * Plays scripted marches and potion journeys in a rigged kingdom, then checks the player's record,
 * the squares and the text shown. A test queues its keystrokes first and then calls march() or
 * potionJourney(), which reads them and changes rig.rs. Chance is made repeatable by seeding
 * rs.rng with a seed that seedWhere() finds for the wanted draws, so a predicate must draw in the
 * same order as the travel code. The player starts at F4 with a retinue of 20 unless a test
 * changes that.
 */
#include "realm/travel.h"

#include <gtest/gtest.h>

#include "door/door_exit.h"
#include "door/terminal.h"
#include "realm_rig.h"
#include "entry/entry.h"

namespace bm2 {
namespace {

using testing::centred;
using testing::count;
using testing::RoadRig;
using testing::seedWhere;

// Forests everywhere, where a retinue of 20 meets nothing and loses nobody.
struct ForestRig : RoadRig {
  ForestRig() {
    for (County& county : rs.kingdom.counties)
      if (county.terrain != Terrain::kCity) county.terrain = Terrain::kForest;
  }
};

// The parse result is dereferenced unchecked, so name must be a well-formed square such as "F4".
Location at(std::string_view name) { return *Location::parse(name); }

TEST(MarchTest, EachPointOfTheCompassIsOneSquareAway) {
  struct Case {
    std::string_view answer, want;
  };
  // Rows count down towards the north, so n from F4 gives F3 and se gives G5. The mixed capitals
  // show that the answer is read without regard to case.
  const Case cases[] = {{"n", "F3"}, {"ne", "G3"}, {"e", "G4"}, {"se", "G5"}, {"s", "F5"},
                        {"SW", "E5"}, {"W", "E4"}, {"Nw", "E3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    ForestRig rig;
    // Raised beforehand so that the check below can see a completed march take it down.
    rig.rs.gauntletFlung = true;
    rig.press(std::string(c.answer) + "\r ");
    march(rig.rs);
    EXPECT_EQ(rig.rs.player.location, at(c.want));
    EXPECT_TRUE(isKnown(rig.rs.player, at(c.want)));
    EXPECT_EQ(rig.rs.player.movesUsed, 1);
    EXPECT_FALSE(rig.rs.gauntletFlung);
  }
}

TEST(MarchTest, AnswersOtherThanTheCompassAreAskedAgain) {
  ForestRig rig;
  // Five answers go in: x, an empty line, NNE, ne with a blank after it, and +. The first four are
  // refused and bring the whole prompt back, so the count below is 5. Without its blank, ne would
  // have been taken.
  rig.press("x\r\rNNE\rne \r+\r ");
  march(rig.rs);
  const std::string& shown = rig.console.shown;
  EXPECT_EQ(count(shown, "Thou art at location F4\r\n\r\n[COMPASS]\r\nDirection? (+ to remain)  "), 5);
  EXPECT_EQ(rig.rs.player.location, at("F4"));
  EXPECT_EQ(rig.rs.player.movesUsed, 0);  // + stays put and counts no move
}

TEST(MarchTest, TheCompassIsYellowThePromptBlueAndTheAnswerWhite) {
  ForestRig rig;
  rig.remote(true);
  rig.type("n\r ");
  march(rig.rs);
  EXPECT_NE(rig.line->sent.find("Thou art at location F4\r\n\r\n" + colourSequence(14) + "[COMPASS]\r\n" +
                                colourSequence(9) + "Direction? (+ to remain)  " + colourSequence(15) + "n\r\n"),
            std::string::npos)
      << rig.line->sent;
}

TEST(MarchTest, TheExpertIsNotShownTheCompass) {
  ForestRig rig;
  rig.rs.player.flags |= kExpertModeFlag;
  rig.press("e\r ");
  march(rig.rs);
  EXPECT_EQ(rig.console.shown.find("[COMPASS]"), std::string::npos);
  EXPECT_EQ(rig.rs.player.location, at("G4"));
}

// The wilds' dice: the share lost (random(9) + 1), then the square.
struct Wilds {
  // share divides the retinue, so a higher share loses fewer: 20 knights lose 10 on a share of 2.
  // column 0 to 25 stands for A to Z.
  int share, column, row;
};
// Replays the draws of a march into the wilds on separate dice, so that a test can foretell the
// landing square. It must keep the march's own order of draws, or it would foretell another
// square.
Wilds wildsDrawn(std::uint32_t seed) {
  Random dice;
  dice.seed(seed);
  const int share = dice.random(9) + 1;
  const int column = dice.random(26);
  return {share, column, dice.random(10)};
}

TEST(MarchTest, OverTheEdgeLieTheWilds) {
  struct Case {
    std::string_view from, answer;
  };
  const Case cases[] = {{"F0", "N"}, {"F9", "S"}, {"A4", "W"}, {"Z4", "E"}, {"A9", "SE"}, {"Z0", "NW"}};
  // A share of 2 turns 20 knights into 10. Column and row are left to the seed, yet A9 SE and Z0
  // NW step on sideways from the landing, so the sums below need a landing in neither column A nor
  // column Z.
  const std::uint32_t seed = seedWhere([](Random& dice) { return dice.random(9) + 1 == 2; });
  const Wilds wilds = wildsDrawn(seed);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + std::string(c.answer));
    ForestRig rig;
    rig.standAt(c.from);
    rig.rs.rng.seed(seed);
    rig.press(std::string(c.answer) + "\r  ");
    march(rig.rs);
    Location landed{static_cast<char>('A' + wilds.column), static_cast<char>('0' + wilds.row)};
    // The second letter of a diagonal steps on from where the wilds left him.
    if (c.answer.size() == 2) landed.column = static_cast<char>(landed.column + (c.answer[1] == 'E' ? 1 : -1));
    EXPECT_EQ(rig.rs.player.location, landed);
    EXPECT_EQ(rig.rs.player.retinue, 10);
    EXPECT_EQ(rig.rs.player.movesUsed, 1);
    EXPECT_TRUE(isKnown(rig.rs.player, landed));
    const std::string landing{static_cast<char>('A' + wilds.column), static_cast<char>('0' + wilds.row)};
    // On a diagonal the landing is a square he merely passed through, yet it is marked as known
    // too, and it is the one the message names.
    EXPECT_TRUE(isKnown(rig.rs.player, at(landing)));
    EXPECT_NE(rig.console.shown.find("Thou hast wandered into the realm of wizards and dragons.\r\n"
                                     "Heaven only knows if or where thou shalt show up again!\r\n"
                                     "Sadly, 10 of thy knights were lost.\r\nThou hast but 10 of thy retinue left.\r\n\r\n" +
                                     centred("Thou and thy retinue hath magically") +
                                     centred("reappeared in the kingdom at " + landing + ".") + "\r\n"),
              std::string::npos)
        << rig.console.shown;
  }
}

TEST(MarchTest, ADiagonalFromACornerCanLeadIntoTheWildsTwice) {
  // NE from Z0: the wilds on the N step, and again on the E step when the
  // wilds set him down in column Z.
  const std::uint32_t seed = seedWhere([](Random& dice) {
    // Drawn and thrown away: the share comes before the column, and skipping it would test the
    // wrong draw.
    dice.random(9);
    return dice.random(26) == 25;
  });
  ForestRig rig;
  rig.standAt("Z0");
  rig.rs.rng.seed(seed);
  rig.press("NE\r    ");
  march(rig.rs);
  // The N step leaves row 0 and the E step leaves column Z, yet the pair is charged as one move.
  // The second landing depends on later draws, so the final square is left unchecked.
  EXPECT_EQ(count(rig.console.shown, "Thou hast wandered into the realm of wizards and dragons."), 2);
  EXPECT_EQ(rig.rs.player.movesUsed, 1);
}

TEST(MarchTest, TheWildsTakeTheWholeRetinueOnAShareOfOneAndNothingFromNone) {
  struct Case {
    const char* name;
    int share;
    std::uint16_t retinue;
    std::string_view want;
  };
  // The loss is the retinue divided by the share, rounded down: 20 / 1 takes 20, while 0 / 4 and 8
  // / 9 both give 0. A loss of 0 has its own message.
  const Case cases[] = {
      {"a share of one", 1, 20, "Sadly, 20 of thy knights were lost.\r\nThou hast but 0 of thy retinue left.\r\n"},
      {"nobody to lose", 4, 0, "By the grace of God, nobody has been lost.\r\n"},
      {"a share that rounds to none", 9, 8, "By the grace of God, nobody has been lost.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForestRig rig;
    rig.standAt("C0");
    rig.rs.player.retinue = c.retinue;
    rig.rs.rng.seed(seedWhere([&](Random& dice) { return dice.random(9) + 1 == c.share; }));
    rig.press("N\r  ");
    march(rig.rs);
    EXPECT_NE(rig.console.shown.find(c.want), std::string::npos);
    EXPECT_EQ(rig.rs.player.retinue, c.share == 1 ? 0 : c.retinue);
  }
}

TEST(MarchTest, AForcedMarchWithNoMovesLeftLogsThePlayerOffForTheDay) {
  // The three counts are treated alike, so the test for spent moves cannot be one for an exact
  // number.
  for (const int used : {20, 21, 40}) {
    SCOPED_TRACE(used);
    ForestRig rig;
    rig.rs.player.movesUsed = static_cast<std::uint16_t>(used);
    rig.press(" ");
    EXPECT_TRUE(playTheCall(rig.rs, [&] { march(rig.rs); }));
    EXPECT_NE(rig.console.shown.find("Thou art at location F4\r\n"
                                     "Since thou hast run away and all thy moves were used, thou shalt be\r\n"
                                     "logged off for today...Fare thee well!\r\n"),
              std::string::npos);
    EXPECT_EQ(rig.rs.player.location, at("F4"));
  }
}

TEST(PotionTest, NoPotionIsQuaffedInACityOrUnderAPatrol) {
  struct Case {
    const char* name;
    std::string_view square;
    std::string want;
  };
  const Case cases[] = {
      {"in a city", "B3", centred("\"Thou mayest not quaff potions within city limits!\"") + "\r\n"},
      {"under a patrol", "F4",
       centred("Thou mayest not quaff potions in regions under the protection of") + centred("King Arthur") + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForestRig rig;
    rig.square("F4").guards = kPatrolGuards;
    rig.standAt(c.square);
    rig.rs.player.potions = 5;
    const Player before = rig.rs.player;
    rig.press(" ");
    potionJourney(rig.rs);
    EXPECT_EQ(rig.rs.player, before);
    // Position 0 means the refusal is the first thing on the screen: neither the knights nor the
    // destination is asked about before it.
    EXPECT_EQ(rig.console.shown.find("\r\n" + centred("A burly looking fellow wearing a wooden star approaches saying,") +
                                     std::string(c.want)),
              0u)
        << rig.console.shown;
  }
}

// A seed under which the journey's potion keeps (a draw of 25, so any purse
// below 3,100 is safe).
std::uint32_t goodPotion() {
  // 25 + 5 = 30, and a purse of 3,099 counts as 30 hundreds, which is not more. The potion's draw
  // must be the first after seeding, so seed right before the journey.
  return seedWhere([](Random& dice) { return dice.random(26) == 25; });
}

TEST(PotionTest, TheJourneyCostsAPotionForEachTravellerAndLeavesTheRestBehind) {
  ForestRig rig;
  rig.rs.player.potions = 10;
  rig.rs.gauntletFlung = true;
  rig.rs.rng.seed(goodPotion());
  // Three knights and the traveller himself cost 4 of the 10 potions, leaving 6. The other 17
  // knights become guards of F4, and q7 is taken as Q7.
  rig.press("3\rq7\ry ");
  potionJourney(rig.rs);
  const Player& player = rig.rs.player;
  EXPECT_EQ(player.location, at("Q7"));
  EXPECT_EQ(player.potions, 6);
  EXPECT_EQ(player.retinue, 3);
  EXPECT_EQ(player.movesUsed, 1);
  EXPECT_EQ(rig.square("F4").guards, 17);
  EXPECT_FALSE(rig.rs.gauntletFlung);
  EXPECT_NE(rig.console.shown.find(
                "<clear>Thou hast 10 potions and 20 of thy guards are with thee.\r\nThou art located at F4\r\n\r\n"
                "How many knights shall accompany thee? 3\r\nThou art leaving behind 17 knights\r\n"
                "which could have been guarding thy fiefs!  They\r\nwill likely seek employ elsewhere.\r\n"),
            std::string::npos);
  EXPECT_NE(rig.console.shown.find("\r\nThou hast chosen to travel to Q7\r\nalong with 3 of thy knights.\r\n"
                                   "The trip will cost thee 4 potions.\r\nIs this correct?    (Y)es\r\n"
                                   "                    (N)o\r\n                    (Q)uit to Menu  y\r\n\r\n"),
            std::string::npos);
}

TEST(PotionTest, AJourneyAloneCostsOnePotion) {
  for (const std::uint16_t retinue : {0, 20}) {
    SCOPED_TRACE(retinue);
    ForestRig rig;
    rig.rs.player.potions = 1;
    rig.rs.player.retinue = retinue;
    rig.rs.rng.seed(goodPotion());
    // With no retinue the question about knights is not asked, so the keys begin with the square.
    rig.press(retinue ? "0\rM5\ry" : "M5\ry");
    potionJourney(rig.rs);
    EXPECT_EQ(rig.rs.player.location, kCamelot);
    EXPECT_EQ(rig.rs.player.potions, 0);
    EXPECT_EQ(rig.rs.player.retinue, 0);
    EXPECT_EQ(rig.square("F4").guards, retinue);
    EXPECT_EQ(count(rig.console.shown, "How many knights shall accompany thee? "), retinue ? 1 : 0);
  }
}

TEST(PotionTest, RefusalsAndRetreatsSpendNothing) {
  struct Case {
    const char* name;
    std::uint16_t potions;
    std::string_view keys;
    std::string_view want;
  };
  // Three knights need 4 potions, so 3 fall short. The 21 is refused for the knights alone, since
  // 30 potions would cover the 22 it costs.
  const Case cases[] = {
      {"not enough potions", 3, "3\r ", "3\r\nThou hast not enough potions.\r\n"},
      {"not that many warriors", 30, "21\r ", "21\r\nThere are not that many warriors with thee!"},
      {"XX for the menu", 30, "2\rxx\r", ""},
      {"N", 30, "2\rA1\rn", "(Q)uit to Menu  n\r\n"},
      {"Q", 30, "2\rA1\rq", "(Q)uit to Menu  q\r\n"},
      {"Enter means no", 30, "2\rA1\r\r", "(Q)uit to Menu  n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForestRig rig;
    rig.rs.player.potions = c.potions;
    const Player before = rig.rs.player;
    rig.press(c.keys);
    potionJourney(rig.rs);
    EXPECT_EQ(rig.rs.player, before);
    EXPECT_EQ(rig.square("F4").guards, 0);
    EXPECT_NE(rig.console.shown.find(c.want), std::string::npos);
  }
}

TEST(PotionTest, AnEscortNoRetinueCouldHoldAndABadSquareAreAskedAgain) {
  ForestRig rig;
  rig.rs.player.potions = 5;
  rig.rs.rng.seed(goodPotion());
  // Cut to 16 bits, 65537 would pass as 1, so it is asked again, as -1 is; 2 is the third answer.
  // A, 5M and AA are no squares, and z9 is the fourth answer there. The journey costs 3 of the 5
  // potions.
  rig.press("-1\r65537\r2\rA\r5M\rAA\rz9\ry ");
  potionJourney(rig.rs);
  EXPECT_EQ(count(rig.console.shown, "How many knights shall accompany thee? "), 3);
  EXPECT_EQ(count(rig.console.shown, centred("Where dost thou wish to go?")), 4);
  EXPECT_EQ(rig.rs.player.location, at("Z9"));
  EXPECT_EQ(rig.rs.player.retinue, 2);
  EXPECT_EQ(rig.rs.player.potions, 2);
}

TEST(PotionTest, KnightsLeftOnTheDragonsSquareFleeAndItKeepsItsMark) {
  ForestRig rig;
  rig.square("F4").guards = kDragonGuards;
  rig.rs.player.potions = 5;
  rig.rs.rng.seed(goodPotion());
  rig.press("0\rQ7\ry ");
  potionJourney(rig.rs);
  // The field holds a negative mark here, not a count. Adding the 20 knights to -100 would leave
  // -80, which is no longer the dragon's mark.
  EXPECT_EQ(rig.square("F4").guards, kDragonGuards);
  EXPECT_EQ(rig.rs.player.retinue, 0);
}

TEST(PotionTest, AHeavyPurseMaySpoilThePotion) {
  struct Case {
    const char* name;
    std::int32_t purse;
    int draw;  // random(26): the potion spoils when the draw + 5 is below purse / 100
    std::string_view chosen;
    bool spoiled;
    int strayGuards;  // the chosen square's guards afterwards
  };
  // Traces of the rule: 599 is 5 hundreds, and 0 + 5 is not below 5; 1,000 is 10, so 4 + 5 spoils
  // and 5 + 5 does not; 3,100 is 31, above the best 25 + 5. 6,553,600 is 65,536 hundreds, which
  // would become 0 if cut to 16 bits.
  const Case cases[] = {
      {"599 gold is always safe", 599, 0, "Q7", false, 0},
      {"1,000 gold on a draw of 4", 1000, 4, "Q7", true, 3},
      {"1,000 gold on a draw of 5", 1000, 5, "Q7", false, 0},
      {"3,100 gold on the best draw", 3100, 25, "Q7", true, 3},
      {"a fortune is not mistaken for an empty purse", 6553600, 25, "Q7", true, 3},
      {"strays meant for a city are lost", 3100, 25, "B3", true, 3},
      {"strays meant for a patrol are lost", 3100, 25, "Q8", true, kPatrolGuards},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForestRig rig;
    rig.square("Q8").guards = kPatrolGuards;
    rig.square("Q7").guards = 0;
    rig.rs.player.potions = 20;
    rig.rs.player.retinue = 10;
    rig.rs.player.purse = c.purse;
    // The landing square must not be the chosen one, so that strays are seen
    // to stay behind; the smallest share, 3, takes three of the ten knights.
    const std::uint32_t seed = seedWhere([&](Random& dice) {
      // The order is spoiling, column, row, share. Cases where the potion keeps ask for the later
      // draws too, which does no harm, as the journey then ends on the chosen square.
      if (dice.random(26) != c.draw) return false;
      const int column = dice.random(26), row = dice.random(10);
      // Column 3 and row 2 are D2. A draw of 0 gives the share 3, and 10 / 3 rounds down to 3
      // strays, leaving 7.
      return column == 3 && row == 2 && dice.random(8) == 0;
    });
    rig.rs.rng.seed(seed);
    rig.press("10\r" + std::string(c.chosen) + "\ry  ");
    potionJourney(rig.rs);
    const Player& player = rig.rs.player;
    EXPECT_EQ(player.location, c.spoiled ? at("D2") : at(c.chosen));
    EXPECT_EQ(player.retinue, c.spoiled ? 7 : 10);
    EXPECT_EQ(rig.square(c.chosen).guards, c.strayGuards);
    const std::string warning = centred("My Lord, the potion hath gone BAD!") + centred("Thou hast arrived at D2") +
                                centred("3 of thy knights went where they should have") +
                                centred("and only 7 came with thee!");
    EXPECT_EQ(count(rig.console.shown, warning), c.spoiled ? 1 : 0);
  }
}

TEST(PotionTest, KnightsLeftBehindNeverTurnASquaresCountIntoAMark) {
  // A square's count stops at its field's top rather than wrapping round to
  // a patrol's -1, the dragon's -100 or any other negative.
  ForestRig rig;
  // 32,760 plus the 20 knights left behind is 32,780, which a signed 16-bit field would wrap to
  // -32,756.
  rig.square("F4").guards = 32760;
  rig.rs.player.potions = 5;
  rig.rs.rng.seed(goodPotion());
  rig.press("0\rQ7\ry ");
  potionJourney(rig.rs);
  EXPECT_EQ(rig.square("F4").guards, 32767);
}

}  // namespace
}  // namespace bm2
