/*
 * Drives checkForAmbush through its outcomes: a strike, an attempt put off, a retreat, and no
 * attempt at all. AmbushRig puts a contract against the caller in memory, with his move count
 * already on the first attempt. A test then alters the square, purse, moves or dice, runs the
 * check, and reads the run state, the screen or the letters on disk. contractState is 1 while the
 * thugs wait, 2 once they have struck, and 0 when they have given up or there is no contract. The
 * last test covers findThugContract, which sets that state on arrival.
 */
#include "thugs/ambush.h"

#include <gtest/gtest.h>

#include "thugs/contracts.h"
#include "thugs/thugs_rig.h"

namespace bm2 {
namespace {

using testing::seedWhere;
using testing::ThugsRig;

// Open ground, where highwaymen strike and a cutpurse has to wait. In Ravensholm it is the other
// way round, so a test's choice of square decides which kind of thug can act.
constexpr Location kPlain{'C', '4'};
constexpr Location kRavensholm{'B', '3'};  // the small realm's one city besides Camelot

// Lord Kay questing, with Lord Gawain's thugs after him on his 4th and 9th
// moves.
struct AmbushRig : ThugsRig {
  // Sets by hand the state that findThugContract leaves when a caller with a contract on his head
  // arrives, so no contract file is needed. The tests of a cutpurse mostly pass a strength of 0,
  // as his contracts carry.
  AmbushRig(char kind, int strength) {
    std::swap(rs.player, rs.players[1]);  // Kay is the caller now, Gawain on the roll
    rs.titleWord = "Lord";
    rs.player.location = kPlain;
    rs.player.retinue = 0;
    rs.player.purse = 500;
    rs.player.potions = 4;
    // Equal to the first of contract.attempts below, so the first checkForAmbush of a test falls
    // on an attempt. If one changes, the other must follow.
    rs.player.movesUsed = 4;
    hirer().potions = 1;
    hirer().purse = 10;
    contract.target = "Kay";
    contract.kind = kind;
    contract.date = "12/20/26";
    contract.strength = static_cast<std::int16_t>(strength);
    contract.attempts = {4, 9};
    contract.hirer = "Lord Gawain";
    contract.parting = "Remember the mill!";
    // The run state works on its own copy. A strike or a retreat sets that copy's strength to -1,
    // while rig.contract keeps the terms as agreed, and the put-off test compares the file with
    // those.
    rs.currentContract = contract;
    rs.contractFound = true;
    rs.contractState = 1;
    rs.player.flags |= kind == 't' ? kHighwaymenContractFlag : kCutpurseContractFlag;
  }
  // A reference into the roll, so tests see what checkForAmbush pays out. Gawain is at entry 1
  // because the constructor swapped him with Kay.
  Player& hirer() { return rs.players[1]; }
  ThugContract contract;
};

TEST(AmbushTest, HighwaymenRobAVictimWithoutKnightsAndPayTheHirerInPotions) {
  AmbushRig rig('t', 5);
  rig.press("  ");  // the round's pause and the last
  checkForAmbush(rig.rs);
  const std::string shown = rig.shownSinceLastLook();
  EXPECT_NE(shown.find("Thou hast been attacked by a band of 5 highwaymen!"), std::string::npos);
  EXPECT_NE(shown.find("   0    dead       0"), std::string::npos);  // one round, nobody slain
  EXPECT_NE(shown.find("They spare thy life, but relieve thee of thy gold and potions."), std::string::npos);
  EXPECT_NE(shown.find("\"Remember the mill!\""), std::string::npos);
  EXPECT_EQ(rig.rs.player.purse, 0);
  EXPECT_EQ(rig.rs.player.potions, 0);
  // The 1 potion he had and the victim's 4.
  EXPECT_EQ(rig.hirer().potions, 5);
  // The mark of a used contract. It is the same after a strike and after a retreat, so it takes
  // contractState to tell the two apart.
  EXPECT_EQ(rig.rs.currentContract.strength, -1);
  EXPECT_EQ(rig.rs.contractState, 2);
  const std::vector<Message> letters = rig.lettersOnDisk();
  ASSERT_EQ(letters.size(), 1u);
  EXPECT_EQ(letters[0].to, "Lord Gawain");
  EXPECT_EQ(letters[0].date, "12/22/26");
  const std::array<std::string, 4> lines = {"Lord Kay at C4", "was attacked by your highwaymen, who",
                                            "slew 0 knights.  They stole 500 coins,", "and delivered 4 potions to thee."};
  EXPECT_EQ(letters[0].lines, lines);
  EXPECT_EQ(letters[0].from, "Congratulations!");
}

// The seed is searched for, not written down: seedWhere gets a condition that the first two throws
// of random(2) both come to 1. The result therefore hangs on the order in which the fight draws
// its dice, and an extra draw before these two could change who falls.
TEST(AmbushTest, KnightsWhoSlayTheHighwaymenCountTheirDead) {
  AmbushRig rig('t', 1);
  rig.rs.player.retinue = 100;
  // Round one: the highwayman falls, and one knight with him.
  rig.rs.rng.seed(seedWhere([](Random& dice) { return dice.random(2) == 1 && dice.random(2) == 1; }));
  rig.press("  ");
  checkForAmbush(rig.rs);
  const std::string shown = rig.shownSinceLastLook();
  EXPECT_NE(shown.find("Thou hast slain the rogues!"), std::string::npos);
  EXPECT_NE(shown.find("But alas, at a cost of 1 good knights!"), std::string::npos);
  EXPECT_NE(shown.find("  99   remain      0"), std::string::npos);
  EXPECT_EQ(rig.rs.player.retinue, 99);
  EXPECT_EQ(rig.rs.player.purse, 500);
  EXPECT_EQ(rig.hirer().potions, 1);
  const std::vector<Message> letters = rig.lettersOnDisk();
  ASSERT_EQ(letters.size(), 1u);
  EXPECT_EQ(letters[0].lines[2], "slew 1 knight, but alas, they too");
  EXPECT_EQ(letters[0].lines[3], "were slain!  Thy mission hast failed.");
  EXPECT_EQ(letters[0].from, "Better Luck Next Time!");
}

// The victim wears both amulets, and only the one that answers the thug's kind may be spent.
// Highwaymen join by their number, 10 + 7 = 17, but a cutpurse counts as one knight although his
// contract has a strength of 0, so 10 becomes 11.
TEST(AmbushTest, AnAmuletTurnsTheThugsIntoKnightsOnce) {
  struct Case {
    const char* name;
    char kind;
    int strength;
    Location square;
    std::uint16_t amulet;
    int wantRetinue;
    std::string_view wantLine;
  };
  const Case cases[] = {
      {"highwaymen", 't', 7, kPlain, kHighwaymenAmuletFlag, 17, "I was attacked by your highwaymen at C4"},
      {"a cutpurse", 'c', 0, kRavensholm, kCutpurseAmuletFlag, 11, "I was accosted by your cutpurse at B3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AmbushRig rig(c.kind, c.strength);
    rig.rs.player.retinue = 10;
    rig.rs.player.location = c.square;
    rig.rs.player.flags |= kHighwaymenAmuletFlag | kCutpurseAmuletFlag;
    rig.press(" ");
    checkForAmbush(rig.rs);
    EXPECT_EQ(rig.rs.player.retinue, c.wantRetinue);
    EXPECT_EQ(rig.rs.player.purse, 500);
    EXPECT_EQ(rig.rs.player.flags & (kHighwaymenAmuletFlag | kCutpurseAmuletFlag),
              (kHighwaymenAmuletFlag | kCutpurseAmuletFlag) & ~c.amulet);
    EXPECT_NE(rig.shownSinceLastLook().find("sent by Lord Gawain"), std::string::npos);
    const std::vector<Message> letters = rig.lettersOnDisk();
    ASSERT_EQ(letters.size(), 1u);
    EXPECT_EQ(letters[0].lines[0], c.wantLine);
    EXPECT_EQ(letters[0].date, "12/20/26");  // the hirer is told as of his bargain
    EXPECT_EQ(letters[0].from, "Lord Kay");
  }
}

TEST(AmbushTest, TheCutpurseStrikesOnlyInACityOtherThanCamelot) {
  struct Case {
    const char* name;
    Location first;
    Location second;
    bool wantTheft;
  };
  const Case cases[] = {
      {"in a city at the first attempt", kRavensholm, kPlain, true},
      {"on a plain first, in a city at the second", kPlain, kRavensholm, true},
      {"in Camelot both times", kCamelot, kCamelot, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AmbushRig rig('c', 0);
    rig.rs.player.location = c.first;
    rig.press(" ");
    checkForAmbush(rig.rs);
    rig.rs.player.movesUsed = 9;
    rig.rs.player.location = c.second;
    // When the first attempt has already struck, this second call must do nothing. The single
    // letter expected below would otherwise become two.
    checkForAmbush(rig.rs);
    const std::vector<Message> letters = rig.lettersOnDisk();
    ASSERT_EQ(letters.size(), 1u);
    EXPECT_EQ(rig.rs.currentContract.strength, -1);
    if (c.wantTheft) {
      EXPECT_EQ(rig.rs.player.purse, 0);
      // Half of the 500 stolen goes to the hirer on top of his own 10: 250 + 10 = 260. The victim
      // loses the whole purse.
      EXPECT_EQ(rig.hirer().purse, 260);
      EXPECT_EQ(letters[0].lines[1], "hast met mishap with thy cutpurse!");
      EXPECT_EQ(letters[0].lines[2], "500 gold pieces were taken, of which");
      EXPECT_EQ(rig.rs.contractState, 2);
    } else {
      EXPECT_EQ(rig.rs.player.purse, 500);
      EXPECT_EQ(letters[0].lines[1], "but Lord Kay");
      EXPECT_EQ(letters[0].from, "Your Cutpurse");
      // He never struck, so the state falls back to 0 and not to 2, although the contract is
      // marked as used and the hirer still gets a letter.
      EXPECT_EQ(rig.rs.contractState, 0);
    }
  }
}

// His half would be 250, but there is room for only 10 more, so the sum has to be capped before it
// overflows a signed 32-bit purse. The victim is still emptied in full.
TEST(AmbushTest, TheCutpursesHalfStopsAtTheMostAPurseHolds) {
  AmbushRig rig('c', 0);
  rig.rs.player.location = kRavensholm;
  rig.hirer().purse = INT32_MAX - 10;
  rig.press(" ");
  checkForAmbush(rig.rs);
  EXPECT_EQ(rig.rs.player.purse, 0);
  EXPECT_EQ(rig.hirer().purse, INT32_MAX);
}

TEST(AmbushTest, ACutpurseFindsNothingInAPurseWithNoCoin) {
  for (const std::int32_t purse : {0, -40}) {
    SCOPED_TRACE(purse);
    AmbushRig rig('c', 0);
    rig.rs.player.location = kRavensholm;
    rig.rs.player.purse = purse;
    rig.press(" ");
    checkForAmbush(rig.rs);
    const std::string shown = rig.shownSinceLastLook();
    EXPECT_NE(shown.find("A clever cutpurse hast cut thy purse strings, but found it empty!"), std::string::npos);
    EXPECT_NE(shown.find("He rushes quickly away to tell his master that nothing was taken."), std::string::npos);
    EXPECT_EQ(shown.find("snatched"), std::string::npos);
    EXPECT_EQ(rig.rs.player.purse, purse);  // a debt is not his to take
    EXPECT_EQ(rig.hirer().purse, 10);
    const std::vector<Message> letters = rig.lettersOnDisk();
    ASSERT_EQ(letters.size(), 1u);
    EXPECT_EQ(letters[0].lines,
              (std::array<std::string, 4>{"Lord Kay at B3", "hast met mishap with thy cutpurse,",
                                          "but carried not a single coin!", "Nothing was taken."}));
    EXPECT_EQ(letters[0].from, "Better Luck Next Time!");
    // Finding an empty purse counts as a strike, unlike never meeting the victim in a fit place,
    // which ends in state 0.
    EXPECT_EQ(rig.rs.contractState, 2);
  }
}

// The city keeps the highwaymen off at both attempts. The first refusal is silent and leaves the
// contract waiting; the second ends it and sends the hirer a letter.
TEST(AmbushTest, ThugsPutOffAtTheFirstAttemptWaitForTheSecondThenGiveUp) {
  AmbushRig rig('t', 5);
  rig.rs.player.location = kRavensholm;
  checkForAmbush(rig.rs);
  EXPECT_TRUE(rig.rs.firstAttemptPutOff);
  // The menu comes round again at the same count (he looked at his map).
  checkForAmbush(rig.rs);
  // A repeated check at move 4 must not pass for the second attempt. If it did, the thugs would
  // give up here, five moves early, and the letter would already be on disk.
  EXPECT_EQ(rig.rs.contractState, 1);
  EXPECT_TRUE(rig.lettersOnDisk().empty());

  rig.rs.player.movesUsed = 9;
  checkForAmbush(rig.rs);
  EXPECT_EQ(rig.rs.contractState, 0);
  EXPECT_EQ(rig.rs.currentContract.strength, -1);
  EXPECT_EQ(rig.rs.player.purse, 500);
  EXPECT_EQ(rig.shownSinceLastLook().find("highwaymen!"), std::string::npos);  // the victim never knew
  const std::vector<Message> letters = rig.lettersOnDisk();
  ASSERT_EQ(letters.size(), 1u);
  EXPECT_EQ(letters[0].lines[1], "Lord Kay wast within");
  EXPECT_EQ(letters[0].from, "The Highwaymen");

  // The contract whose thugs gave up stays on file for his next visit.
  PosixFileLayer files;
  // The rig's contract lives in memory, so the file is written here first. The text expected back
  // holds the original strength of 5, which shows that the -1 in the run state doesn't reach the
  // file.
  files.write(rig.dir.path() / "bm2/thugs.bml", encodeThugsFile({rig.contract}));
  EXPECT_EQ(standingContracts(rig.rs), encodeThugsFile({rig.contract}));
}

TEST(AmbushTest, NothingStrikesOffTheChosenMovesOrAgainstTheCrown) {
  struct Case {
    const char* name;
    int moves;
    bool monarch;
    int state;
  };
  const Case cases[] = {
      {"between the attempts", 5, false, 1},
      {"the monarch", 4, true, 1},
      {"a contract that has struck", 4, false, 2},
      {"no contract", 4, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AmbushRig rig('t', 5);
    rig.rs.player.movesUsed = static_cast<std::uint16_t>(c.moves);
    // The flag is set on a move that is otherwise right for an attack, so the crown alone holds
    // the thugs back. The state stays 1, with the attempt neither used nor put off for good.
    if (c.monarch) rig.rs.player.flags |= kMonarchFlag;
    rig.rs.contractState = c.state;
    checkForAmbush(rig.rs);
    EXPECT_EQ(rig.rs.contractState, c.state);
    EXPECT_EQ(rig.rs.player.purse, 500);
    // No cleared screen means the player saw no ambush scene. No keys are queued either, since
    // nothing should pause for one.
    EXPECT_EQ(rig.console.clears, 0);
  }
}

// The victim is robbed as usual, but with no entry on the roll to credit, the hirer's share goes
// to nobody. Gawain's unchanged potions and purse show that it isn't paid to the wrong player, and
// the letter is still addressed by the name in the contract.
TEST(AmbushTest, AHirerWhoHasLeftTheRollGetsNothingButHisLetter) {
  for (const char kind : {'t', 'c'}) {
    SCOPED_TRACE(kind);
    AmbushRig rig(kind, 5);
    rig.rs.currentContract.hirer = "Lord Mordred";
    // Each kind is given the ground it can strike on, or the attempt would be put off and prove
    // nothing about the payment.
    rig.rs.player.location = kind == 't' ? kPlain : kRavensholm;
    rig.press("  ");
    checkForAmbush(rig.rs);
    EXPECT_EQ(rig.hirer().potions, 1);
    EXPECT_EQ(rig.hirer().purse, 10);
    EXPECT_EQ(rig.rs.player.purse, 0);
    const std::vector<Message> letters = rig.lettersOnDisk();
    ASSERT_EQ(letters.size(), 1u);
    EXPECT_EQ(letters[0].to, "Lord Mordred");
  }
}

// File order decides: Bedivere's contract is passed over, and the cutpurse is taken before the
// band of 9 that also seeks Gawain. Names match whatever their case, and the contract keeps the
// spelling it has on file.
TEST(ThugContractsTest, ArrivalFindsTheFirstContractAgainstTheCaller) {
  ThugsRig rig;
  ThugContract bedivere{"Bedivere", 't', "12/20/26", 3, {4, 9}, "Lord Kay", ""};
  ThugContract cutpurse{"GAWAIN", 'c', "12/21/26", 0, {5, 6}, "Lord Kay", ""};
  ThugContract band{"gawain", 't', "12/21/26", 9, {7, 8}, "Lord Kay", ""};
  PosixFileLayer files;
  files.write(rig.dir.path() / "bm2/thugs.bml", encodeThugsFile({bedivere, cutpurse, band}));
  // Left set on purpose. The search must clear both flags before setting the one for the contract
  // it finds, or the caller would seem to have highwaymen after him too.
  rig.rs.player.flags |= kHighwaymenContractFlag;  // last visit's
  findThugContract(rig.rs);
  EXPECT_EQ(rig.rs.currentContract, cutpurse);
  EXPECT_EQ(rig.rs.contractState, 1);
  EXPECT_EQ(rig.rs.player.flags & (kHighwaymenContractFlag | kCutpurseContractFlag), kCutpurseContractFlag);

  // A missing file reads as no contracts. The second search also has to undo the first one's
  // result, so the found mark, the state and both flags must all be reset.
  std::filesystem::remove(rig.dir.path() / "bm2/thugs.bml");
  findThugContract(rig.rs);
  EXPECT_FALSE(rig.rs.contractFound);
  EXPECT_EQ(rig.rs.contractState, 0);
  EXPECT_EQ(rig.rs.player.flags & (kHighwaymenContractFlag | kCutpurseContractFlag), 0);
}

}  // namespace
}  // namespace bm2
