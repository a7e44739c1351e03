/*
 * Plays whole visits to the wizard from keystrokes queued beforehand and checks the text shown,
 * the amulets, the potions and the marks of the visit. The rig draws the wizard's dice from a
 * generator of its own with the seed it gives the game, so a test knows which riddle comes and
 * which ways lead out before a key is pressed. Keys must be queued with press before visitWizard
 * runs, and the text shown is then taken and searched. The last tests follow the two marks of a
 * visit as the crown changes hands.
 */
#include "crown/wizard.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "camelot/camelot_rig.h"
#include "crown/question_record.h"
#include "crown/succession.h"
#include "door/door_exit.h"
#include "realm/realm_rig.h"
#include "entry/entry.h"

namespace bm2 {
namespace {

using testing::count;
using testing::ServicesRig;

constexpr std::uint16_t kBothAmulets = kHighwaymenAmuletFlag | kCutpurseAmuletFlag;

// The wizard's dice for one visit: the test riddle (1-8), the second (9-14)
// and the right way at each of the maze's four turns, never straight back.
struct WizardDice {
  int test;
  int second;
  std::array<char, 4> ways;
};

// These draws have to match the visit's own in order and range, since both generators start from
// one seed. A draw more or less in the game ahead of them would shift those that follow, and the
// scripted keys would miss.
WizardDice readWizardDice(std::uint32_t seed) {
  Random dice;
  dice.seed(seed);
  // Braces evaluate from left to right, so the test riddle is drawn before the second. A draw of 0
  // to 7 gives 1 to 8, and one of 0 to 5 gives 9 to 14.
  WizardDice d{dice.random(8) + 1, 9 + dice.random(6), {}};
  d.ways[0] = std::string_view("udlr")[static_cast<std::size_t>(dice.random(4))];
  for (std::size_t turn = 1; turn < 4; ++turn) {
    const char last = d.ways[turn - 1];
    // The three letters leave out the way back, and their order counts because the draw is an
    // index. After 'r' the choice is "rud", so a draw of 2 gives 'd'.
    const std::string_view onward = last == 'd' ? "dlr" : last == 'u' ? "lru" : last == 'r' ? "rud" : "udl";
    d.ways[turn] = onward[static_cast<std::size_t>(dice.random(3))];
  }
  return d;
}

// The guess must differ from the right way: 'd' when that is up, otherwise 'u'.
char wrongWay(char right) { return right == 'u' ? 'd' : 'u'; }

// A player whom the wizard will receive: he stands on the right square with the least charity that
// is enough. The default of 14 riddles covers the highest number the dice can ask for.
struct WizardRig : ServicesRig {
  explicit WizardRig(std::size_t riddles = 14, std::uint32_t seed = 7) : dice(readWizardDice(seed)) {
    std::vector<QuestionRecord> records;
    for (std::size_t n = 1; n <= riddles; ++n)
      records.push_back({"RIDDLE NUMBER " + std::to_string(n), "ANS" + std::to_string(n)});
    PosixFileLayer files;
    files.write(dir.path() / "bm2/question.bml", encodeQuestionFile(records));
    // Seeded after the base is built, so a draw made during set-up cannot put the game out of step
    // with dice.
    rs.rng.seed(seed);
    rs.player.charity = 4;
    rs.player.potions = 6;
    rs.wizardSquare = Location{'Q', '2'};
    rs.player.location = rs.wizardSquare;
  }
  // Yes, the answer to the test riddle, the second answer and the amulet.
  std::string throughTheRiddles(std::string_view amulet) const {
    // With test riddle 3 and amulet "c" the keys are "yans3", Enter, "whatever", Enter, "c". The
    // file holds ANS3 in capitals, so this also tries an answer in another case. The second answer
    // matches no riddle, and the amulet is offered all the same.
    return "y" + std::string("ans") + std::to_string(dice.test) + "\r" + "whatever\r" + std::string(amulet);
  }
  std::string straightOut() const { return std::string(dice.ways.begin(), dice.ways.end()) + " "; }
  WizardDice dice;
};

TEST(WizardTest, ARightAnswerInAnyCaseAndTheWayOutWinTheAmulet) {
  WizardRig rig;
  rig.press(rig.throughTheRiddles("c") + rig.straightOut());
  visitWizard(rig.rs);
  const std::string shown = rig.shownSinceLastLook();
  EXPECT_NE(shown.find("RIDDLE NUMBER " + std::to_string(rig.dice.test)), std::string::npos);
  EXPECT_NE(shown.find("That is correct."), std::string::npos);
  EXPECT_NE(shown.find("RIDDLE NUMBER " + std::to_string(rig.dice.second)), std::string::npos);
  EXPECT_NE(shown.find("It is thine!"), std::string::npos);
  EXPECT_NE(shown.find("Congratulations, you made it!"), std::string::npos);
  EXPECT_EQ(count(shown, "dead end"), 0);
  // Masking both bits shows that the key 'c' gave the one amulet and not the other.
  EXPECT_EQ(rig.rs.player.flags & kBothAmulets, kCutpurseAmuletFlag);
  EXPECT_EQ(rig.rs.player.potions, 6);
  EXPECT_FALSE(wizardReceives(rig.rs));  // once a day
}

TEST(WizardTest, AWrongAnswerCostsPotionsAndAmulets) {
  WizardRig rig;
  // Both amulets are held beforehand so that their loss can be seen.
  rig.rs.player.flags |= kBothAmulets;
  rig.press("yNONE\r  ");
  visitWizard(rig.rs);
  EXPECT_NE(rig.shownSinceLastLook().find("Sorry, thou hast blown it."), std::string::npos);
  EXPECT_EQ(rig.rs.player.potions, 0);
  EXPECT_EQ(rig.rs.player.flags & kBothAmulets, 0);
  // A failed visit uses up the day just as a won one does.
  EXPECT_FALSE(wizardReceives(rig.rs));
}

TEST(WizardTest, DecliningLeavesTheNobleFreeToComeBack) {
  WizardRig rig;
  rig.press("n ");
  visitWizard(rig.rs);
  EXPECT_TRUE(wizardReceives(rig.rs));
  EXPECT_EQ(rig.rs.player.potions, 6);
}

TEST(WizardTest, TheMazeAllowsTenGuessesInAll) {
  // Binding the reference to a member of the temporary keeps the whole rig alive until the test
  // ends. The rigs built in the loop use the same default seed, so d holds their ways too.
  const WizardDice& d = WizardRig().dice;
  struct Case {
    const char* name;
    std::uint16_t held;
    const char* amulet;
    std::string guesses;
    bool wantOut;
    std::string_view wantText;
  };
  // A wrong guess leaves the player at the same turn, so one letter stays wrong ten times over.
  const std::string tenWrong(10, wrongWay(d.ways[0]));
  // Three wrong at the first turn, two at the third, one at the fourth: the
  // tenth guess is the way out.
  const std::string lastChance = std::string(3, wrongWay(d.ways[0])) + d.ways[0] + d.ways[1] +
                                 std::string(2, wrongWay(d.ways[2])) + d.ways[2] + wrongWay(d.ways[3]) + d.ways[3];
  // lastChance is six wrong guesses and four right ones: 3 + 1 + 1 + 2 + 1 + 1 + 1 = 10. The first
  // two cases make the same guesses and look for different lines of the countdown.
  const Case cases[] = {
      {"lost, the gnome takes every amulet", kHighwaymenAmuletFlag, "c", tenWrong + " ", false,
       "You have 0 tries left."},
      {"the ninth wrong guess leaves one try", 0, "c", tenWrong + " ", false, "You have 1 try left."},
      {"the tenth guess may still find the way", 0, "h", lastChance + " ", true, "Enter guess # 10 :"},
      {"a second amulet of a kind is refused but kept", kCutpurseAmuletFlag, "c", std::string(d.ways.begin(), d.ways.end()) + " ",
       true, "You can't have more than one of each kind!  Begone!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WizardRig rig;
    rig.rs.player.flags |= c.held;
    rig.press(rig.throughTheRiddles(c.amulet) + c.guesses);
    visitWizard(rig.rs);
    const std::string shown = rig.shownSinceLastLook();
    EXPECT_NE(shown.find(c.wantText), std::string::npos);
    EXPECT_EQ(shown.find("Congratulations, you made it!") != std::string::npos, c.wantOut);
    if (c.wantOut) {
      // In the refused case the bit was set before the visit, so this checks that the refusal did
      // not take it away.
      EXPECT_NE(rig.rs.player.flags & (c.amulet[0] == 'c' ? kCutpurseAmuletFlag : kHighwaymenAmuletFlag), 0);
    } else {
      EXPECT_EQ(rig.rs.player.flags & kBothAmulets, 0);
      EXPECT_EQ(count(shown, "Enter guess #"), 10);
    }
  }
}

TEST(WizardTest, AShortRiddleFileRepeatsItsLastRiddleAndAMissingOneStopsTheDoor) {
  // The first draw must ask for a riddle beyond the three in the file. The second riddle, 9 to 14,
  // is beyond them whatever the seed.
  const std::uint32_t seed =
      testing::seedWhere([](Random& dice) { return dice.random(8) + 1 > 3; });
  WizardRig rig(3, seed);
  rig.press("yans3\r\rh" + rig.straightOut());
  visitWizard(rig.rs);
  const std::string shown = rig.shownSinceLastLook();
  EXPECT_EQ(count(shown, "RIDDLE NUMBER 3"), 2);  // the test and the second riddle
  EXPECT_NE(shown.find("That is correct."), std::string::npos);

  WizardRig bare;
  // The rig's constructor has just written the file, so it has to be removed after that and before
  // the visit.
  std::filesystem::remove(bare.dir.path() / "bm2/question.bml");
  bare.press("y");
  bare.shownSinceLastLook();
  EXPECT_TRUE(playTheCall(bare.rs, [&] { visitWizard(bare.rs); }));
  const std::string stop = bare.shownSinceLastLook();
  const std::string_view wanted =
      "Failed to open QUESTION.BML\r\nSorry, the program is not operational at this time.  Please try later\r\n\r\n";
  // Without this stop a shorter text would make the subtraction below wrap round, and substr would
  // throw instead of failing the check.
  ASSERT_GE(stop.size(), wanted.size());
  EXPECT_EQ(stop.substr(stop.size() - wanted.size()), wanted);
}

TEST(WizardTest, TheWizardReceivesOnlyTheCharitableOnHisSquareOncePerDay) {
  struct Case {
    const char* name;
    int charity;
    bool onHisSquare;
    bool monarch;
    std::uint16_t flags;
    bool want;
  };
  const Case cases[] = {
      {"charity 4 on his square", 4, true, false, 0, true},
      {"charity 3 is not enough", 3, true, false, 0, false},
      {"elsewhere", 10, false, false, 0, false},
      {"a subject who called today", 10, true, false, kWizardConsultedFlag, false},
      {"the monarch's day mark is no visit", 10, true, true, kWizardConsultedFlag, true},
      {"the monarch who called today", 10, true, true, kMonarchConsultedFlag, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WizardRig rig;
    rig.rs.player.charity = static_cast<std::int16_t>(c.charity);
    if (!c.onHisSquare) rig.rs.player.location = Location{'A', '0'};
    if (c.monarch) rig.crown();
    // Added after crown(), so the marks stand whatever the crowning did to the flags. Which mark
    // bars the door depends on the crown: the same kWizardConsultedFlag stops a subject and lets a
    // monarch in.
    rig.rs.player.flags |= c.flags;
    EXPECT_EQ(wizardReceives(rig.rs), c.want);
  }
}

TEST(WizardTest, TheMonarchsVisitIsKeptApartFromHisDayMarkAndCarriedAcrossTheCrown) {
  WizardRig rig;
  rig.crown();
  rig.press("n ");
  visitWizard(rig.rs);
  EXPECT_EQ(rig.rs.player.flags & (kWizardConsultedFlag | kMonarchConsultedFlag), 0);
  rig.press("yNONE\r  ");
  visitWizard(rig.rs);
  EXPECT_EQ(rig.rs.player.flags & (kWizardConsultedFlag | kMonarchConsultedFlag), kMonarchConsultedFlag);

  // Crowned on the day he called, a noble's visit becomes the crown's mark;
  // a ruler who loses the crown keeps his as a subject's.
  Player noble = newPlayer("x", "Pellam", true, false, true, "12/22/26");
  // The crown's flag is set before the call because the carrying goes by who wears the crown now:
  // with it the visit moves to the monarch's mark, without it back to the subject's.
  noble.flags |= kWizardConsultedFlag | kMonarchFlag;
  carryWizardVisitAcrossCrown(noble);
  EXPECT_EQ(noble.flags & (kWizardConsultedFlag | kMonarchConsultedFlag), kMonarchConsultedFlag);
  noble.flags &= static_cast<std::uint16_t>(~kMonarchFlag);
  carryWizardVisitAcrossCrown(noble);
  EXPECT_EQ(noble.flags & (kWizardConsultedFlag | kMonarchConsultedFlag), kWizardConsultedFlag);
}

TEST(WizardTest, AnHeirCrownedOnTheDayHeCalledOnTheWizardGetsNoSecondVisit) {
  testing::RealmRig rig;
  rig.crown();
  rig.rs.player.flags |= kMonarchConsultedFlag;
  Player& kay = rig.addNoble("Kay", true, *Location::parse("B3"));
  kay.flags |= kWizardConsultedFlag;
  rig.press(" ");
  // Old ruler and heir have both called today, so the two marks must change places in one
  // succession.
  crownNewRuler(rig.rs, Abdicated{1});
  const std::uint16_t visits = kWizardConsultedFlag | kMonarchConsultedFlag;
  EXPECT_EQ(rig.rs.players[1].flags & visits, kMonarchConsultedFlag);  // no day mark: no fresh day
  EXPECT_EQ(rig.rs.player.flags & visits, kWizardConsultedFlag);       // the old ruler called too
}

}  // namespace
}  // namespace bm2
