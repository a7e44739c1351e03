/*
 * Plays out captures and battles from scripted keys and dice, then checks the screen text, the
 * city, both sides' belongings and the letters sent. A test sets up the nobles and the square
 * first, queues the rolls and key presses, and then calls captureFief, fightBattle or a menu,
 * which use them up in order. A dice pair gives the number of outcomes and the value drawn; in a
 * bout the first roll is the defenders' dead and the second the attacker's. captureFief runs the
 * battle and adds its own move and the change of owner, so tests calling fightBattle directly see
 * only the fight.
 */
#include "realm/battle.h"

#include <gtest/gtest.h>

#include "camelot/camelot_menu.h"
#include "realm/questing_menu.h"
#include "realm/realm_rig.h"

namespace bm2 {
namespace {

using testing::RealmRig;
using testing::count;

const Location kB3 = *Location::parse("B3");
const Location kC4 = *Location::parse("C4");

// Lord Gawain at Ravensholm (B3), a city of Lord Kay's, who is away at C4.
struct CityBattle : RealmRig {
  // Kay's 5 knights stay out of the city's defence until a test moves him to B3. The base rig is
  // built before this member, so addNoble can already be called here.
  explicit CityBattle(std::int16_t guards, std::uint16_t retinue = 20, std::int16_t coffers = 0)
      : kay(addNoble("Kay", true, kC4, 5)) {
    rs.player.location = kB3;
    rs.player.retinue = retinue;
    makeCity("B3", "Ravensholm", "Lord Kay", guards, 20, coffers, kLeadersSparedFlag);
  }
  Player& kay;
};

// The advice after a capture is given to the victor as his title is
// addressed: the crown is never "m'King".
TEST(CaptureTest, TheAdviceToPostAGuardAddressesTheVictorByHisTitle) {
  for (const auto& [title, advice] : {std::pair{"Lord", "It would be wise to post a guard, m'Lord\r\n"},
                                      std::pair{"Lady", "It would be wise to post a guard, m'Lady\r\n"},
                                      std::pair{"King", "It would be wise to post a guard, Sire\r\n"},
                                      std::pair{"Queen", "It would be wise to post a guard, Your Majesty\r\n"}}) {
    SCOPED_TRACE(title);
    RealmRig rig;
    rig.rs.titleWord = title;
    rig.rs.player.location = kB3;
    rig.rs.player.retinue = 10;
    std::string owner;
    // The title is a plain character pointer, so it is wrapped in a view to compare the text and
    // not the addresses.
    if (std::string_view(title) == "King" || std::string_view(title) == "Queen") {
      // The crown's peasants rise on a fief still under its own name.
      rig.rs.player.flags |= kMonarchFlag;
      rig.rs.monarchTitledName = std::string(title) + " " + rig.rs.player.name;
      owner = rig.rs.monarchTitledName;
    }
    rig.makeCity("B3", "Ravensholm", owner, 3);
    rig.press("s 4\r 1\r ");
    captureFief(rig.rs);
    EXPECT_TRUE(rig.shows(advice));
  }
}

// No dice are set here: at these two band sizes the outcome must be the same whatever is rolled.
TEST(CaptureTest, PeasantsDriveOffTooSmallABandAndYieldToALargerOne) {
  {
    SCOPED_TRACE("one knight is always too few");
    RealmRig rig;
    rig.rs.player.location = kB3;
    rig.rs.player.retinue = 1;
    rig.makeCity("B3", "Ravensholm", "", 0);
    rig.press(" ");
    captureFief(rig.rs);
    EXPECT_TRUE(rig.shows("Thou art driven from Ravensholm and thou art"));
    EXPECT_EQ(rig.rs.player.retinue, 1);
    // Being driven off still spends the move, though the lone knight survives and the fief stays
    // without an owner.
    EXPECT_EQ(rig.rs.player.movesUsed, 1);
    EXPECT_EQ(rig.square("B3").city->owner, "");
  }
  {
    SCOPED_TRACE("ten knights always win; the leaders are spared and a guard posted");
    RealmRig rig;
    rig.rs.player.location = kB3;
    rig.rs.player.retinue = 10;
    rig.makeCity("B3", "Ravensholm", "King Arthur", 3);  // held in the crown's name: the peasants fight
    // The s spares the leaders, which keeps their flag set, and the 4 posts four guards taken from
    // the retinue: 10 - 4 leaves 6.
    rig.press("s 4\r 1\r ");
    captureFief(rig.rs);
    EXPECT_TRUE(rig.shows("[PLOWSHARES]"));
    EXPECT_TRUE(rig.shows("[BEATEM]"));
    EXPECT_TRUE(rig.shows("20 GP's in taxes each day you visit, for"));
    const County& city = rig.square("B3");
    EXPECT_EQ(city.city->owner, "Lord Gawain");
    EXPECT_TRUE(city.city->cityFlags & kLeadersSparedFlag);
    EXPECT_EQ(city.guards, 4);
    EXPECT_EQ(rig.rs.player.retinue, 6);
    EXPECT_EQ(rig.rs.player.movesUsed, 1);
  }
}

TEST(CaptureTest, TheMonarchWillNotTakeANoblelessCityAndSpendsNoMove) {
  RealmRig rig;
  rig.crown();
  rig.rs.player.location = kB3;
  rig.makeCity("B3", "Ravensholm", "", 0);
  rig.press(" ");
  captureFief(rig.rs);
  EXPECT_TRUE(rig.shows("[HONORKING]"));
  // The refusal comes before any move is charged, unlike a noble's failed attempt, which costs
  // one.
  EXPECT_EQ(rig.rs.player.movesUsed, 0);
}

TEST(CaptureTest, AnUnguardedCityOfAnAbsentOwnerFallsWithoutABout) {
  // Of the 51 coins in the coffers the victor gets half, rounded down: 51 / 2 = 25, raising his
  // purse from 100 to 125. The coffers still end at 0, so the other half does not stay in the
  // city.
  CityBattle rig(0, 20, 51);
  rig.press("k 0\r ");
  captureFief(rig.rs);
  EXPECT_FALSE(rig.shows("STATUS of the BATTLE"));
  EXPECT_FALSE(rig.shows("INVINCIBLE"));
  EXPECT_TRUE(rig.shows("Thou hast captured Ravensholm!"));
  EXPECT_TRUE(rig.shows("the battle, but thou hast won 25 gold"));
  EXPECT_EQ(rig.rs.player.purse, 125);
  const County& city = rig.square("B3");
  EXPECT_EQ(city.city->coffers, 0);
  EXPECT_EQ(city.city->owner, "Lord Gawain");
  // The k answer kills the leaders and clears their flag, and the tax drops to 10 from the 20 seen
  // when they are spared.
  EXPECT_FALSE(city.city->cityFlags & kLeadersSparedFlag);
  EXPECT_TRUE(rig.shows("Thou mayest collect 10 GP's in taxes each day thou visit,"));
  EXPECT_EQ(rig.rs.player.movesUsed, 1);
  const std::vector<Message> letters = rig.letters();
  ASSERT_EQ(letters.size(), 1u);
  // The last line of the body stops in mid sentence because the sender's name, held in its own
  // field, completes it.
  EXPECT_EQ(letters[0], (Message{"Lord Kay", "12/22/26",
                                 {"Your Grace, whilst thou wast absent,", "Ravensholm at B3 was taken!",
                                  "Although thy guards did thee honor, and", "fought bravely, they were no match for"},
                                 "Lord Gawain"}));
}

TEST(CaptureTest, OneCoinInTheCoffersIsLeftThere) {
  // Half of one coin rounds down to nothing, and in that case the coffers are left alone instead
  // of being emptied.
  CityBattle rig(0, 20, 1);
  rig.press("s 0\r ");
  captureFief(rig.rs);
  EXPECT_EQ(rig.square("B3").city->coffers, 1);
  EXPECT_EQ(rig.rs.player.purse, 100);
}

TEST(CaptureTest, TheDragonsCityFallsWithoutABoutAndLosesTheDragonsMark) {
  RealmRig rig;
  rig.rs.player.location = kB3;
  // The dragon's guard count is a mark and not a force to be beaten, so no dice are needed. The
  // victor's own number must replace it: he posts 0, and 0 is what remains. No letter goes out, as
  // no noble owned the city.
  rig.makeCity("B3", "Ravensholm", "The Dragon", kDragonGuards);
  rig.press(" s 0\r ");
  captureFief(rig.rs);
  EXPECT_TRUE(rig.shows("[DRAGONSPOOR]"));
  EXPECT_TRUE(rig.shows("Thou hast captured Ravensholm!"));
  EXPECT_EQ(rig.square("B3").guards, 0);
  EXPECT_EQ(rig.square("B3").city->owner, "Lord Gawain");
  EXPECT_TRUE(rig.letters().empty());
}

TEST(CaptureTest, TheMonarchFreesACityHeWinsAndIsNotAskedAboutItsLeaders) {
  CityBattle rig(0);
  rig.crown();
  // One key is enough, because a monarch is asked neither about the leaders nor for a guard. The
  // city goes back to having no owner instead of becoming his.
  rig.press(" ");
  captureFief(rig.rs);
  EXPECT_TRUE(rig.shows("Thou hast liberated Ravensholm!"));
  EXPECT_EQ(rig.square("B3").city->owner, "");
  EXPECT_FALSE(rig.shows("[LEADERFATE]"));
}

TEST(BattleTest, AWonBoutIsReportedAndTakesTheCity) {
  CityBattle rig(10);
  // With ten knights risked, each roll has 11 outcomes, 0 to 10. Ten defenders fall and no
  // attacker does, so the report shows 20 remaining, which is the whole retinue and not just those
  // risked.
  rig.dice({{11, 10}, {11, 0}});
  rig.press("10\r s 0\r ");
  captureFief(rig.rs);
  EXPECT_TRUE(rig.shows("     STATUS of the BATTLE\r\n    ~~~~~~~~~~~~~~~~~~~~~~\r\n   YOU               THEM\r\n"
                        "     0     dead        10\r\n    20    remain        0\r\n"));
  EXPECT_EQ(rig.square("B3").city->owner, "Lord Gawain");
  EXPECT_EQ(rig.rs.player.movesUsed, 1);
}

TEST(BattleTest, AnOwnerStandingInHisCityRalliesHisRetinueToItsGuard) {
  CityBattle rig(10);
  rig.kay.location = kB3;
  // Kay's 5 knights join the 10 guards, so 15 defenders must fall before the city is won. Risking
  // 15 makes the rolls 16-sided.
  rig.dice({{16, 15}, {16, 0}});
  rig.press("15\r s ");
  EXPECT_TRUE(fightBattle(rig.rs, "Lord Kay"));
  EXPECT_TRUE(rig.shows("Lord Kay hast rallied both retinue and city guards"));
  EXPECT_TRUE(rig.shows("to defend against thee!  The total number of defenders is 15"));
  EXPECT_TRUE(rig.shows("Thou hast captured Lord Kay"));  // he stood there: he is ransomed too
}

TEST(BattleTest, RiskingMoreThanTheFoeHasIsCutToHisNumber) {
  CityBattle rig(5);
  // The rolls have six outcomes, not 21, because the 20 offered is cut to the five guards before
  // any dice are thrown.
  rig.dice({{6, 5}, {6, 0}});
  rig.press("20\r s ");
  EXPECT_TRUE(fightBattle(rig.rs, "Lord Kay"));
  EXPECT_TRUE(rig.shows("That would be unchivalrous, therefore 5 of"));
}

TEST(BattleTest, ARetreatCostsKnightsAndTellsTheAbsentOwnerOfHisCityGuard) {
  CityBattle rig(10);
  // Two guards and one knight fall in the bout, then the flight costs three more knights. That
  // leaves 10 - 2 = 8 guards and 20 - 1 - 3 = 16 knights, and the letter counts both losses as 4
  // enemies slain.
  rig.dice({{6, 2}, {6, 1}, {5, 3}});
  rig.press("5\r r +\r ");  // the flight ends in a forced march: he stays put
  EXPECT_FALSE(fightBattle(rig.rs, "Lord Kay"));
  EXPECT_FALSE(rig.shows("Thou art Merciless!"));
  EXPECT_TRUE(rig.shows("Direction? (+ to remain)"));
  EXPECT_TRUE(rig.shows("[ROUNDUP]"));
  EXPECT_TRUE(rig.shows("     REPORT on the RETREAT"));
  EXPECT_EQ(rig.rs.player.retinue, 16);
  EXPECT_EQ(rig.square("B3").guards, 8);
  EXPECT_EQ(rig.square("B3").city->owner, "Lord Kay");
  const std::vector<Message> letters = rig.letters();
  ASSERT_EQ(letters.size(), 1u);
  EXPECT_EQ(letters[0], (Message{"Lord Kay", "12/22/26",
                                 {"Your Grace, thou wast attacked at B3", "and 2 of thy city guard were slain!",
                                  "Thy knights slew 4 of the vile enemy", "and the scurvy coward ran away!  It was"},
                                 "Lord Gawain"}));
}

TEST(BattleTest, ARetreatTellsAnOwnerStandingInHisCityOfHisKnights) {
  CityBattle rig(10);
  // The rolls match the previous test; only Kay's place differs, and it turns the letter's "city
  // guard" into "knights".
  rig.kay.location = kB3;
  rig.dice({{6, 2}, {6, 1}, {5, 3}});
  rig.press("5\r r +\r ");
  EXPECT_FALSE(fightBattle(rig.rs, "Lord Kay"));
  const std::vector<Message> letters = rig.letters();
  ASSERT_EQ(letters.size(), 1u);
  EXPECT_EQ(letters[0].lines[1], "and 2 of thy knights were slain!");
}

TEST(BattleTest, AnAttackerWhoLosesEveryKnightIsRobbedAndSentToCamelot) {
  struct Case {
    std::string_view name;
    std::string keys;
    std::uint16_t retinue;
    std::int16_t wantGuard;
    std::string_view shown;
  };
  // In the first row the only knight dies in the bout and the guard stays at 10. In the second,
  // three answers of 0 count as cowardice and all 20 knights go over to the city, making 10 + 20 =
  // 30 guards.
  const Case cases[] = {
      {"slain in the bout", "1\r ", 1, 10, "Thou art whisked back to Camelot!"},
      {"deserted for cowardice", "0\r0\r0\r ", 20, 30, "They have joined the forces of Lord Kay!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CityBattle rig(10, c.retinue);
    rig.rs.player.vault = 40;
    rig.rs.player.potions = 2;
    // Only the first row gets as far as a bout: no defender falls, and the one attacker does.
    rig.dice({{2, 0}, {2, 1}});
    rig.press(c.keys);
    captureFief(rig.rs);
    EXPECT_TRUE(rig.shows("[CAPTURED]"));
    EXPECT_TRUE(rig.shows(c.shown));
    EXPECT_EQ(rig.rs.player.retinue, 0);
    EXPECT_EQ(rig.rs.player.location, kCamelot);
    EXPECT_EQ(rig.rs.player.movesUsed, 21);  // the capture's own move comes after
    EXPECT_EQ(rig.rs.player.purse, 0);
    // Everything the loser carried or had in his vault passes to the owner, although Kay himself
    // is away at C4.
    EXPECT_EQ(rig.kay.purse, 100);
    EXPECT_EQ(rig.kay.vault, 40);
    EXPECT_EQ(rig.kay.potions, 2);
    EXPECT_EQ(rig.square("B3").guards, c.wantGuard);
  }
}

TEST(BattleTest, ARivalBeatenOnHisOwnSquareIsRansomedAndSentToCamelot) {
  RealmRig rig;
  rig.rs.player.location = kC4;
  // Kay has no knights and C4 has no city set up, so he is beaten without a bout and the script
  // needs no dice.
  Player& kay = rig.addNoble("Kay", true, kC4, 0);
  kay.purse = 50;
  kay.vault = 70;
  kay.potions = 3;
  rig.press(" ");
  EXPECT_TRUE(fightBattle(rig.rs, "Lord Kay"));
  // The victor's own 100 plus Kay's 50. The vault and the potions change hands in the same way.
  EXPECT_EQ(rig.rs.player.purse, 150);
  EXPECT_EQ(rig.rs.player.vault, 70);
  EXPECT_EQ(rig.rs.player.potions, 3);
  EXPECT_EQ(kay.purse, 0);
  EXPECT_EQ(kay.vault, 0);
  EXPECT_EQ(kay.potions, 0);
  EXPECT_EQ(kay.location, kCamelot);
  const std::vector<Message> letters = rig.letters();
  ASSERT_EQ(letters.size(), 1u);
  EXPECT_EQ(letters[0].lines[0], "Thou wast captured in battle!");
  EXPECT_EQ(letters[0].lines[3], "are forfeit, too.  Thy enemy's name is");
}

TEST(BattleTest, TheMonarchsKnightsCannotBeHarmedOutsideCamelot) {
  RealmRig rig;
  rig.rs.player.location = kC4;
  Player& arthur = rig.arthurRecord();
  arthur.location = kC4;
  arthur.retinue = 30;
  // Seven is drawn for the king's guards, but the report shows 0 and his retinue stays at 30. The
  // attacker's ten dead do count, and the flight takes one more: 20 - 10 - 1 = 9.
  rig.dice({{16, 7}, {16, 10}, {2, 1}});
  // The first two answers, 10 and -5, are turned down, and 15 is the smallest number accepted
  // against the crown.
  rig.press("10\r-5\r15\rf  +\r ");
  EXPECT_FALSE(fightBattle(rig.rs, "King Arthur"));
  const std::string& shown = rig.console.shown;
  EXPECT_TRUE(rig.shows("Be thou warned that the king's personal guards are INVINCIBLE!"));
  const auto fifteen = shown.find("You must risk at LEAST fifteen knights");
  EXPECT_EQ(count(shown, "You must risk at LEAST fifteen knights"), 2);
  EXPECT_EQ(count(shown, "You don't HAVE that many!"), 1);
  EXPECT_LT(fifteen, shown.find("You don't HAVE that many!"));
  EXPECT_TRUE(rig.shows("[FOLLY]"));
  EXPECT_TRUE(rig.shows("    10     dead         0\r\n"));
  EXPECT_TRUE(rig.shows("realizing there are but 10 of them left alive."));
  EXPECT_EQ(arthur.retinue, 30);
  EXPECT_EQ(rig.rs.player.retinue, 9);
  EXPECT_TRUE(isMonarch(arthur));
  const std::vector<Message> letters = rig.letters();
  ASSERT_EQ(letters.size(), 1u);
  // The letter repeats the reported 0, not the seven that was drawn.
  EXPECT_EQ(letters[0].lines[1], "and 0 of thy knights were slain!");
}

TEST(BattleTest, AMonarchBeatenOutsideCamelotIsOverthrownButNeverRansomed) {
  struct Case {
    std::string_view name;
    std::string monarch;
    std::size_t playersAfter;
  };
  // The roll counted here leaves out the player himself. It holds the monarch and Kay, or Kay
  // alone once the placeholder's record has been removed.
  const Case cases[] = {
      {"a noble on the throne", "Arthur", 2},
      {"the placeholder King, who leaves the roll", "Arthur the Impotent", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealmRig rig;
    rig.rs.player.location = kC4;
    rig.addNoble("Kay", true, kC4);
    Player& arthur = rig.arthurRecord();
    arthur.name = c.monarch;
    arthur.location = kC4;
    // A monarch with no knights falls without a bout, so neither the warning about his guards nor
    // any dice come into play.
    arthur.retinue = 0;
    arthur.purse = 300;
    arthur.potions = 2;
    // The realm's titled name has to match the changed record, because the battle is called with
    // that same name.
    rig.rs.monarchTitledName = "King " + c.monarch;
    rig.press(" 0\r");
    EXPECT_TRUE(fightBattle(rig.rs, "King " + c.monarch));
    EXPECT_FALSE(rig.shows("INVINCIBLE"));
    EXPECT_FALSE(rig.shows("Thou hast captured"));
    EXPECT_TRUE(isMonarch(rig.rs.player));
    EXPECT_EQ(rig.rs.monarchTitledName, "King Gawain");
    ASSERT_EQ(rig.rs.players.size(), c.playersAfter);
    EXPECT_EQ(rig.rs.players.back().name, "Kay");
    EXPECT_EQ(rig.rs.players.back().location, kC4);  // the bystander is untouched
    // The arthur reference may be read only in the row where his record stays on the roll; in the
    // other it no longer refers to him.
    if (c.playersAfter == 2) {
      EXPECT_EQ(arthur.purse, 300);
      EXPECT_EQ(arthur.potions, 2);
      EXPECT_EQ(arthur.location, kCamelot);
    }
    // The victor gains the crown but none of the 300 coins, so his purse is still the 100 he began
    // with.
    EXPECT_EQ(rig.rs.player.purse, 100);
  }
}

TEST(BattleTest, StormingCamelotWithFifteenKnightsCanWinTheCrown) {
  RealmRig rig;
  rig.rs.player.retinue = 15;
  rig.square("M5").guards = 15;
  // Inside Camelot the king's guard can be slain like any other: all fifteen fall, and no warning
  // of invincibility is shown.
  rig.dice({{16, 15}, {16, 0}});
  // The w starts the attack from Camelot's menu, and the later 5 is the guard the new monarch
  // posts. It replaces the slain one and comes out of his retinue, 15 - 5 = 10.
  rig.press("w15\r 5\r ");
  camelotMenu(rig.rs);
  EXPECT_TRUE(rig.shows("THOU ART VICTORIOUS!"));
  EXPECT_TRUE(rig.shows("King Arthur is OVERTHROWN!"));
  EXPECT_FALSE(rig.shows("INVINCIBLE"));
  EXPECT_TRUE(isMonarch(rig.rs.player));
  EXPECT_EQ(rig.rs.monarchTitledName, "King Gawain");
  EXPECT_EQ(rig.square("M5").guards, 5);
  EXPECT_EQ(rig.rs.player.retinue, 10);
}

TEST(BattleTest, AConfinedAttackerCannotRunFromCamelot) {
  RealmRig rig;
  rig.rs.player.retinue = 30;
  // The confinement is what closes the way out: choosing r brings a refusal instead of the map and
  // the question of direction.
  rig.rs.player.flags |= kConfinedFlag;
  rig.square("M5").guards = 100;
  rig.arthurRecord().location = kC4;
  // The bout costs neither side anything. The third roll, over 0 to 30 for the whole retinue,
  // takes four knights, so 30 - 4 = 26 remain.
  rig.dice({{16, 0}, {16, 0}, {31, 4}});
  rig.press("15\rr +\r");
  EXPECT_FALSE(fightBattle(rig.rs, "King Arthur"));
  EXPECT_TRUE(rig.shows("You have nowhere to run, therefore King Arthur"));
  EXPECT_FALSE(rig.shows("[ROUNDUP]"));
  EXPECT_EQ(rig.rs.player.retinue, 26);
  EXPECT_EQ(rig.square("M5").guards, 100);
  // The crown stood away from Camelot: told of its city guard.
  EXPECT_EQ(rig.letters().at(0).lines[1], "and 0 of thy city guard were slain!");
}

TEST(BattleTest, AnAttackerBeatenInCamelotStaysThereWithHisDayDone) {
  RealmRig rig;
  rig.rs.player.retinue = 15;
  rig.square("M5").guards = 40;
  // No guard falls and all fifteen attackers do, which ends in capture. He is already in Camelot,
  // so the text about being whisked there must not appear.
  rig.dice({{16, 0}, {16, 15}});
  rig.press("15\r ");
  EXPECT_FALSE(fightBattle(rig.rs, "King Arthur"));
  EXPECT_TRUE(rig.shows("[CAPTURED]"));
  EXPECT_FALSE(rig.shows("Thou art whisked back to Camelot!"));
  EXPECT_EQ(rig.rs.player.location, kCamelot);
  // This is 20 and not the 21 seen after a lost capture, because fightBattle is called directly
  // and no capture adds its move.
  EXPECT_EQ(rig.rs.player.movesUsed, 20);
  EXPECT_EQ(rig.square("M5").guards, 40);
  EXPECT_EQ(rig.arthurRecord().purse, 400);  // his 300 and the attacker's 100
}

// The questing menu's keys reach the cities and battles.
TEST(QuestingKeysTest, GuardHuntAndCaptureAreTheMenusCommands) {
  struct Case {
    std::string_view name;
    std::string owner;
    std::string keys;
    std::string_view shown;
  };
  // The first letter of each script is the menu command, and the keys after it answer that
  // command's own prompts.
  const Case cases[] = {
      {"G in his own city", "Lord Gawain", "g0\r ", "How many guards wouldst thou have protecting thy city?"},
      {"H in another's", "Lord Kay", "hn", "[HUNT]"},
      {"C in another's", "Lord Kay", "cs 0\r ", "Thou hast captured Ravensholm!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealmRig rig;
    rig.rs.player.location = kB3;
    // With no guards and its owner away, the city falls to C without a bout, so none of the rows
    // needs dice.
    rig.makeCity("B3", "Ravensholm", c.owner, 0);
    // Kay must be on the roll as the owner named in two of the rows, and at C4 he cannot rally a
    // defence.
    rig.addNoble("Kay", true, kC4);
    rig.press(c.keys);
    questingMenu(rig.rs);
    // On failure the whole screen text is printed, which shows where the keys went astray.
    EXPECT_TRUE(rig.shows(c.shown)) << rig.console.shown;
  }
}

}  // namespace
}  // namespace bm2
