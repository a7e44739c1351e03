/*
 * Plays duels between two nobles camped on one plain, from the challenge and the wager through the
 * best of three bouts to the prize and the rival's letter. PlainRig sets the scene and replaces
 * the tales with markers, so the screen shows which tale was told. A test sets both purses, seeds
 * the generator where the draws matter, queues the keys and then calls duelOnThePlain. The duel
 * uses up the draws in order, so the seed fixes the rival's choices and the victor alike.
 */
#include "realm/duel.h"

#include <gtest/gtest.h>

#include <cctype>

#include "door/door_exit.h"
#include "door/terminal.h"
#include "realm/questing_menu.h"
#include "realm/realm_rig.h"
#include "state/users_file.h"
#include "entry/entry.h"

namespace bm2 {
namespace {

using testing::count;
using testing::RealmRig;
using testing::seedWhere;

const Location kPlain{'F', '5'};

// Lord Gawain and Lord Kay camped on the same plain, every tale of the duel
// on file as one marked line.
struct PlainRig : RealmRig {
  // The duel finds its tales in these files by key. An entry is the key, its text and a closing ~,
  // and the text here is the key in brackets, so [JOUST3] on the screen proves that this very
  // entry was looked up.
  PlainRig() {
    std::string main;
    for (const char* key : {"FARMERS_DAUGHTER", "STRAPPING_FARM_LAD", "TITTERING", "SCORNED", "JOUST0", "JOUST1",
                            "JOUST2", "JOUST3", "JOUST4", "JOUST5", "DUEL1", "DUEL1A", "DUEL2", "DUEL2A", "DUEL3",
                            "DUEL3A", "DUEL5", "DUEL5A", "DUEL6", "DUEL6A", "DUEL7", "DUEL7A", "DUEL7B", "DUELTIE"})
      main += std::string(key) + "\n[" + key + "]\n~\n";
    dir.write("bm2/textmsg.bml", main);
    dir.write("bm2/textmsg1.bml", "OKTERMS\n[OKTERMS]\n~\nARMS\n[ARMS]\n~\nCHOOSE\n[CHOOSE]\n~\n");
    rs.player.location = kPlain;
    rs.rivalMet = true;
    addNoble("Kay", true, kPlain);
  }
  // Kay is the last noble the constructor adds, so this holds only while no test adds another
  // after him.
  Player& kay() { return rs.players.back(); }
  void purses(std::int32_t myGold, std::uint16_t myPotions, std::int32_t kayGold, std::uint16_t kayPotions) {
    rs.player.purse = myGold;
    rs.player.potions = myPotions;
    kay().purse = kayGold;
    kay().potions = kayPotions;
  }
  // Jousts whose tales fall as `tales`: 0 to 2 are the challenger's.
  void joustTales(std::vector<int> tales) {
    rs.rng.seed(seedWhere([&](Random& dice) {
      for (const int tale : tales)
        if (dice.random(6) != tale) return false;
      return true;
    }));
  }
};

// A potion counts as 25 gold, and the rival makes up in one what he lacks in the other. Against
// 100 gold and 10 potions, Kay's 2 potions are 8 short, so he adds 8 * 25 = 200 gold and stakes
// 300 gold and 2 potions. Losing leaves him 700 and 0, and the winner holds 400 and 12. Against
// 1000 gold with only 100 in his purse, he covers the missing 900 with 900 / 25 = 36 potions.
TEST(DuelTest, TheRivalMatchesTheWagerInGoldOrPotions) {
  struct Case {
    const char* name;
    std::int32_t myGold;
    std::uint16_t myPotions;
    std::int32_t kayGold;
    std::uint16_t kayPotions;
    // A rival who cannot cover the wager offers all he has, here 50 + 3 * 25 = 125. The
    // challenger's stake shrinks to the same worth, his 1 potion and 100 gold, so a loss takes his
    // purse from 400 to 300 and not to 0.
    const char* accept;  // the answer to a poorer rival's offer, if asked
    bool win;
    std::int32_t wantMyGold;
    std::uint16_t wantMyPotions;
    std::int32_t wantKayGold;
    std::uint16_t wantKayPotions;
  };
  const Case cases[] = {
      {"matched exactly", 500, 2, 1000, 5, "", true, 1000, 4, 500, 3},
      {"gold for the potions he lacks", 100, 10, 1000, 2, "", true, 400, 12, 700, 0},
      {"potions for the gold he lacks", 1000, 0, 100, 50, "", true, 1100, 36, 0, 14},
      // 990 short is 40 potions; the 10 over comes back out of his gold at stake.
      {"the change comes out of the gold put up", 1000, 0, 10, 50, "", false, 0, 0, 1010, 50},
      {"the change comes back and makes no gold", 1000, 0, 10, 50, "", true, 1000, 40, 10, 10},
      {"a poorer rival's all, matched", 400, 1, 50, 3, "y", false, 300, 0, 150, 4},
      {"a poorer rival's all, won", 400, 1, 50, 3, "y", true, 450, 4, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlainRig rig;
    rig.purses(c.myGold, c.myPotions, c.kayGold, c.kayPotions);
    rig.joustTales(c.win ? std::vector<int>{0, 1} : std::vector<int>{3, 4});
    rig.press(std::string(" ") + c.accept + "j     ");
    duelOnThePlain(rig.rs);
    EXPECT_TRUE(rig.rs.gauntletFlung);
    EXPECT_EQ(rig.rs.player.purse, c.wantMyGold);
    EXPECT_EQ(rig.rs.player.potions, c.wantMyPotions);
    EXPECT_EQ(rig.kay().purse, c.wantKayGold);
    EXPECT_EQ(rig.kay().potions, c.wantKayPotions);
    EXPECT_EQ(rig.shows("CONGRATULATIONS!!!  YOU WON!!!"), c.win);
    EXPECT_EQ(rig.shows("THY OPPONENT HAST DEFEATED THEE!!!!"), !c.win);
    // Nothing made, nothing lost: the gold and potions only changed hands.
    EXPECT_EQ(rig.rs.player.purse + rig.kay().purse, c.myGold + c.kayGold);
    EXPECT_EQ(rig.rs.player.potions + rig.kay().potions, c.myPotions + c.kayPotions);
    ASSERT_EQ(rig.letters().size(), 1u);
    EXPECT_EQ(rig.letters()[0].to, "Lord Kay");
  }
}

// Both duels start from the same purses and differ only in the draws. The letter names the loser's
// stake: 300 gold and 2 potions when Kay loses, the challenger's 100 gold and 10 potions when Kay
// wins.
TEST(DuelTest, TheLettersTellTheRivalWhatChangedHands) {
  PlainRig won;
  won.purses(100, 10, 1000, 2);
  won.joustTales({0, 1});
  won.press(" j     ");
  duelOnThePlain(won.rs);
  EXPECT_TRUE(won.shows("\"Therefore I am putting up 2 potions and 300 pieces of gold.\""));
  EXPECT_EQ(won.letters()[0], (Message{"Lord Kay",
                                       "12/22/26",
                                       {"Thy aide informs thee that while thou", "wast tippling in the plains, thou lost",
                                        "a duel to Lord Gawain", "costing thee 300 gp's and 2 Potions."},
                                       "Such is the price of intemperance!"}));

  PlainRig lost;
  lost.purses(100, 10, 1000, 2);
  lost.joustTales({3, 4});
  lost.press(" j     ");
  duelOnThePlain(lost.rs);
  EXPECT_TRUE(lost.shows("Thy opponent rides off with 100 of thy gold pieces and 10 of thy Potions!"));
  EXPECT_EQ(lost.letters()[0].lines[1], "a drunken Lord Gawain");
  EXPECT_EQ(lost.letters()[0].lines[3], "hast thus won 100 gp's and 10 potions.");
  EXPECT_EQ(lost.letters()[0].from, "Thy honor is unsullied!");
}

// A wager must be worth at least 200 gold. 199 falls one short, while 175 and one potion at 25
// come to exactly 200; winning the matched 175 then makes the purse 350. In the refused rows the
// terms are not reached, so nothing changes hands and no letter is sent.
TEST(DuelTest, NoDuelIsFoughtWithoutAWagerWorthTheName) {
  struct Case {
    const char* name;
    std::int32_t myGold;
    std::uint16_t myPotions;
    std::int32_t kayGold;
    std::uint16_t kayPotions;
    const char* keys;
    std::string_view told;
  };
  const Case cases[] = {
      {"199 gold is scorned", 199, 0, 1000, 0, "  ", "[SCORNED]"},
      {"a rival with nothing on him", 300, 0, 0, 0, "  ", "I have no gold or\r\npotions upon me"},
      {"a poorer rival's all declined", 400, 1, 50, 3, " n ", "thou art a greedy knave without honor!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlainRig rig;
    rig.purses(c.myGold, c.myPotions, c.kayGold, c.kayPotions);
    rig.press(c.keys);
    duelOnThePlain(rig.rs);
    EXPECT_TRUE(rig.shows(c.told));
    EXPECT_FALSE(rig.shows("[OKTERMS]"));
    EXPECT_EQ(rig.rs.player.purse, c.myGold);
    EXPECT_EQ(rig.rs.player.potions, c.myPotions);
    EXPECT_EQ(rig.kay().purse, c.kayGold);
    EXPECT_TRUE(rig.letters().empty());
  }
  // 175 gold and a potion are worth 200: the rival takes it up.
  PlainRig enough;
  enough.purses(175, 1, 1000, 5);
  enough.joustTales({0, 1});
  enough.press(" j     ");
  duelOnThePlain(enough.rs);
  EXPECT_FALSE(enough.shows("[SCORNED]"));
  EXPECT_EQ(enough.rs.player.purse, 350);
}

// The gauntlet counts as flung even when nobody can take it up, and the empty console shows that
// not even the opening scene is told.
TEST(DuelTest, OnlyANobleBesideTheCrownTakesUpTheGauntlet) {
  PlainRig rig;
  rig.kay().location = Location{'A', '1'};
  rig.arthurRecord().location = kPlain;  // the monarch camps here, but never duels
  duelOnThePlain(rig.rs);
  EXPECT_TRUE(rig.rs.gauntletFlung);
  EXPECT_EQ(rig.console.shown, "");
}

// A whole duel as the caller sees it, byte for byte: the challenge, the
// rival matching the wager, three jousts won, lost and won, and the prize.
TEST(DuelTest, AWholeDuelReachesTheCallerAsWritten) {
  PlainRig rig;
  rig.remote();
  rig.purses(500, 0, 600, 0);
  rig.joustTales({0, 3, 1});
  rig.press(" j      ");
  duelOnThePlain(rig.rs);
  const auto colour = [](int c) { return colourSequence(c); };
  const std::string pause = colour(11) + testing::pauseShown();
  const auto joust = [&](const char* tale) {
    return "\x1b[2J\x1b[H\r\n\r\n\r\n" + colour(10) + testing::centred(tale) + pause;
  };
  // The tally's line break leads its centred line, so the blanks reckoned
  // for it go before the break and the tally itself starts the next line.
  const auto tally = [](const std::string& text) {
    // The break counts as two characters of the text, so 34 + 2 = 36 leaves 43 of 79 columns: 22
    // blanks before and 21 after.
    return std::string(22, ' ') + "\r\n" + text + std::string(21, ' ') + "\r\n";
  };
  // No tally follows the third joust, because the second win decides the duel and the prize comes
  // at once. Each side staked 500, so the purse ends at 1000.
  const std::string want =
      colour(3) + "[FARMERS_DAUGHTER]\r\n" + testing::centred("Lord Kay") +
      "\r\nHurling your gauntlet into the pavilion, you challenge him to test steel with\r\n" +
      "thee, if he hast the courage.\r\n\r\n" + "Lord Kay comes stumbling out of his tent, blinking\r\n" +
      "at the bright sunlight.  From behind the tent flap you hear a squeal and catch\r\n" +
      "a glimpse of bare flesh, and you realize that he, too, has been sampling the\r\n" + "local delights.  " +
      colour(14) + "\"Courage?\" " + colour(3) + "booms thy adversary, " + colour(14) +
      "\"It takes no courage\r\n" + "to face THEE, Lord Gawain!\"\r\n\r\n" + colour(3) + "[TITTERING]\r\n" +
      "\"I have in my purse 500 pieces of gold, and I have also 0 potions in my\r\n" +
      "possession.  I offer this as a wager to prove that my boast is not idle!\r\n\r\n" + pause + colour(3) +
      "Your opponent makes no reply to your challenge, but only snarls at you and\r\n" +
      "begins donning his battle trappings.  You interpret this as acceptance.\r\n" + colour(15) +
      "[OKTERMS]\r\n" + colour(14) + "Which do you choose?  j\r\n" + joust("[JOUST0]") +
      tally("Thou hast thus far won 1 out of 1.") + pause + colour(15) + joust("[JOUST3]") +
      tally("Thou hast thus far won 1 out of 2.") + pause + colour(15) + joust("[JOUST1]") + colour(15) +
      "\r\n\r\n\r\n" + colour(138) + testing::centred("CONGRATULATIONS!!!  YOU WON!!!") + colour(14) +
      testing::centred("Thou hast defeated Lord Kay!") +
      testing::centred("Thou receivest thy own wager of 500 gold pieces and 0 potions,") +
      testing::centred("as well as thy opponent's bet of 500 gold pieces and 0 potions.") + "\r\n\r\n" + colour(15) +
      "Thy purse containest 1000 gp's, and thou hast 0 potions.  Thy charming\r\n" +
      "companion, the farmer's daughter, beams up at you and winks, so you\r\n" +
      "return to your tent, deciding to dally a bit longer upon the plain.\r\n\r\n" + pause + colour(14);
  EXPECT_EQ(rig.line->sent, want);
}

// A tale already told is thrown away and drawn again, so the four draws make three jousts: 0 won,
// 3 lost and, after the repeated 0, 1 won. If the repeat counted, [JOUST0] would be on the screen
// twice.
TEST(DuelTest, ThreeJoustsNeverTellTheSameTaleTwice) {
  PlainRig rig;
  rig.purses(500, 0, 500, 0);
  // Tale 0 comes up again at the third joust and is drawn anew.
  rig.joustTales({0, 3, 0, 1});
  rig.press(" j        ");
  duelOnThePlain(rig.rs);
  for (const char* tale : {"[JOUST0]", "[JOUST3]", "[JOUST1]"}) EXPECT_EQ(count(rig.console.shown, tale), 1) << tale;
  EXPECT_TRUE(rig.shows("Thou hast thus far won 1 out of 2."));
  EXPECT_TRUE(rig.shows("CONGRATULATIONS!!!  YOU WON!!!"));
}

// The pair of weapons is numbered 3 * mine + theirs, with mace 0, net 1 and sword 2, so sword
// against net is 3 * 2 + 1 = 7. Equal weapons give 0, 4 or 8 and are ties, after which both choose
// again. One more draw, the turn, picks the tale within a pair. In pair 7 it also changes the
// victor: turns 0 and 1 win, turn 2 loses.
TEST(DuelTest, EachPairOfWeaponsHasItsTaleAndItsVictor) {
  struct Case {
    char weapon;                // the key: 1 mace, 2 net, 3 sword
    std::vector<int> opponent;  // his weapons drawn until they differ (0 mace, 1 net, 2 sword)
    int turn;                   // the tale's turn
    const char* tale;
    bool win;
  };
  const Case cases[] = {
      {'1', {1}, 0, "[DUEL1]", false}, {'1', {1}, 1, "[DUEL1A]", false}, {'1', {2}, 0, "[DUEL2]", true},
      {'2', {0}, 1, "[DUEL3A]", true}, {'2', {2}, 0, "[DUEL5]", false},  {'3', {0}, 0, "[DUEL6]", false},
      {'3', {1}, 0, "[DUEL7]", true},  {'3', {1}, 1, "[DUEL7A]", true},  {'3', {1}, 2, "[DUEL7B]", false},
      {'1', {0, 1}, 0, "[DUEL1]", false},  // the same weapons: a tie, and choose again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tale);
    PlainRig rig;
    rig.purses(500, 0, 500, 0);
    const int mine = c.weapon - '1';
    rig.rs.rng.seed(seedWhere([&](Random& dice) {
      for (const int theirs : c.opponent)
        if (dice.random(3) != theirs) return false;
      const int bout = 3 * mine + c.opponent.back();
      // Pair 7 has three tales and the others here have two. The range must match the duel's own
      // draw, or the same seed would give it another turn than the one looked for.
      return (bout == 7 ? dice.random(3) : dice.random(2)) == c.turn;
    }));
    // The weapon for each choice, and the same key for every pause after.
    rig.press(std::string(" h") + std::string(c.opponent.size(), c.weapon) + std::string(40, '1'));
    duelOnThePlain(rig.rs);
    const std::string& shown = rig.console.shown;
    // The first combat decided, and whether a tie came before it.
    std::size_t first = shown.find("[DUEL");
    // The tie's marker also begins with [DUEL, so a digit right after those five characters tells
    // a combat from [DUELTIE]. The cast keeps isdigit within its defined range where char is
    // signed.
    while (first != std::string::npos && !std::isdigit(static_cast<unsigned char>(shown[first + 5])))
      first = shown.find("[DUEL", first + 1);
    // Must stop the test on a failed search, since substr throws when given npos.
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(shown.substr(first, std::string_view(c.tale).size()), c.tale);
    EXPECT_EQ(count(shown.substr(0, first), "[DUELTIE]"), c.opponent.size() > 1 ? 1 : 0);
    EXPECT_TRUE(rig.shows(c.win ? "Thou hast thus far won 1 out of 1." : "Thou hast thus far lost 1 out of 1."));
  }
}

// The wager moves only when the duel is decided. The line drops during the first joust, so the
// saved file must hold both purses as they were before the challenge, although the seed would have
// given the caller two wins.
TEST(DuelTest, AVisitCutShortMidDuelSavesBothPursesWhole) {
  PlainRig rig;
  rig.remote(false);
  rig.rs.doNotSave = false;
  rig.purses(800, 3, 900, 4);
  rig.joustTales({0, 1});
  rig.type(" j");
  rig.line->setCarrier(2.5, false);  // the caller hangs up as the first joust is told
  EXPECT_TRUE(playTheCall(rig.rs, [&] { duelOnThePlain(rig.rs); }));
  EXPECT_TRUE(rig.shows("[JOUST0]"));
  EXPECT_TRUE(rig.shows("Now returning you to the BBS..."));
  const std::string saved = rig.dir.read("bm2/users.bml");
  const UsersFileLoad load = decodeUsersFile(std::vector<std::uint8_t>(saved.begin(), saved.end()), "");
  // Kay is the second entry of the table, while the caller's own record is read back apart from
  // it, as current.
  ASSERT_EQ(load.roll.table.size(), 2u);
  EXPECT_EQ(load.roll.table[1].name, "Kay");
  EXPECT_EQ(load.roll.table[1].purse, 900);
  EXPECT_EQ(load.roll.table[1].potions, 4);
  ASSERT_TRUE(load.roll.current);
  EXPECT_EQ(load.roll.current->name, "Gawain");
  EXPECT_EQ(load.roll.current->purse, 800);
  EXPECT_EQ(load.roll.current->potions, 3);
}

// A purse of 100 is below the 200 a wager needs, so the duel ends in scorn, and that alone sets
// gauntletFlung. Once it is set, the menu stops offering F.
TEST(DuelTest, TheQuestingMenusFFlingsTheGauntletOncePerPlain) {
  PlainRig rig;
  rig.purses(100, 0, 500, 0);  // scorned: the gauntlet is down all the same
  rig.press("f  ");
  questingMenu(rig.rs);
  EXPECT_TRUE(rig.shows("[FARMERS_DAUGHTER]"));
  EXPECT_TRUE(rig.rs.gauntletFlung);
  EXPECT_TRUE(rig.shows("(F)  Fling the Gauntlet!"));
}

}  // namespace
}  // namespace bm2
