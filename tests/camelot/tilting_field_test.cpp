/*
 * Plays visits to the tilting field with chosen keys and chosen luck, and checks the purse, the
 * day's counters and the words shown. The rig writes the text files that the field reads, and
 * passesSeed picks a seed that makes the passes fall as a test wants. Each test then queues its
 * keys, calls tiltingField, and looks at the screen and at the player. The seed must be set last
 * before the visit, as the outcomes hang on the first draws made from it.
 */
#include "camelot/tilting_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camelot_rig.h"
#include "door/door_exit.h"
#include "entry/entry.h"

namespace bm2 {
namespace {

using testing::CamelotRig;
using testing::count;
using testing::seedWhere;

// Tales that name their own draw, so the screen tells which were told.
std::string numberedTales() {
  std::string tales;
  for (int e = 0; e < 25; ++e) {
    tales += "TALE " + std::to_string(e) + " BEGINS\n";
    tales += "TALE " + std::to_string(e) + " ENDS\n";
  }
  return tales;
}

struct FieldRig : CamelotRig {
  FieldRig() {
    dir.write("bm2/joust.bml", numberedTales());
    dir.write("bm2/textmsg.bml", "TILTING\nThe lists are raked and the pennants fly.\n~\n");
    dir.write("bm2/textmsg1.bml", "HEROES\nThe champions await.\n~\nFOURLETTER\nBegone, varlet!\n~\n");
    dir.write("bm2/jousters.bml", "THE CHAMPIONS' ROLL\n");
  }
};

// A seed whose passes against a champion of `range` fall as `outcomes` says:
// 'w' a winning pass, 'l' a losing one, 't' a pass with no decision.
std::uint32_t passesSeed(int range, std::string_view outcomes) {
  // The predicate makes one draw for each pass, just as the field does, and gives up on a seed at
  // the first mismatch. In a range of ten, 0 to 2 win, 3 to 7 decide nothing, and 8 and 9 lose. A
  // field that drew anything more between the passes would no longer match these seeds.
  return seedWhere([&](Random& dice) {
    for (const char want : outcomes) {
      const int e = dice.random(range);
      const char got = e < 3 ? 'w' : e > 7 ? 'l' : 't';
      if (got != want) return false;
    }
    return true;
  });
}

TEST(TiltingFieldTest, AJoustsOutcomeMovesThePurseAndTheDaysCounters) {
  // passes is the row's script of outcomes in the letters of passesSeed. Its length also sets how
  // many pause keys are pressed and how many tales are expected.
  struct Case {
    const char* name;
    bool monarch;
    std::int32_t purse;
    int lossesBefore;
    const char* passes;
    std::int32_t wantPurse;
    int wantLosses;
    const char* wantText;
  };
  // The fee is 25 and the prize 75, so a subject with exactly 25 may enter and leaves with 75, and
  // one with 100 leaves with 150. The monarch pays nothing, so 10 becomes 85. Ten short of the
  // largest value, the prize must stop at INT32_MAX and not wrap round below zero.
  const Case cases[] = {
      {"the last 25 gold pays the fee and the prize follows", false, 25, 0, "w", 75, 0, "THOU HAST DEFEATED Sir Rodney!"},
      {"a victory after defeats clears them", false, 100, 3, "ttw", 150, 0, "(Not to mention a purse of 75 Gold Coins!)"},
      {"the monarch jousts free and still wins the purse", true, 10, 0, "w", 85, 0, "Great Honor is Upon Thee"},
      {"the prize stops at the most a purse holds", true, INT32_MAX - 10, 0, "w", INT32_MAX, 0,
       "Great Honor is Upon Thee"},
      {"a first defeat is not yet counted aloud", false, 100, 0, "l", 75, 1, "Thou hast been defeated Lord Gawain!"},
      {"a second defeat in a row is", false, 100, 1, "tl", 75, 2, "Thou hast suffered 2 losses in succession."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldRig rig;
    if (c.monarch) rig.crown();
    rig.rs.player.purse = c.purse;
    rig.rs.player.joustLosses = static_cast<std::uint16_t>(c.lossesBefore);
    rig.rs.rng.seed(passesSeed(10, c.passes));
    // The warning's pause, Sir Rodney, a pause for each pass that decided
    // nothing and one for the outcome; then 0 to leave.
    rig.press(" 9" + std::string(std::string_view(c.passes).size(), ' ') + "0");
    tiltingField(rig.rs);
    const std::string shown = rig.shownSinceLastLook();
    EXPECT_EQ(rig.rs.player.purse, c.wantPurse);
    EXPECT_EQ(rig.rs.player.joustLosses, c.wantLosses);
    EXPECT_EQ(rig.rs.player.joustsToday, 1);
    EXPECT_NE(shown.find(c.wantText), std::string::npos);
    EXPECT_EQ(count(shown, "losses in succession"), c.wantLosses > 1 ? 1 : 0);
    EXPECT_EQ(count(shown, "Thy purse hast been lightened by 25 Gold Pieces."), c.monarch ? 0 : 1);
    EXPECT_EQ(count(shown, "No charge for you, Your Majesty.  This is an honor!"), c.monarch ? 1 : 0);
    // Two lines for each pass, which shows that a pass without a decision tells its tale too.
    EXPECT_EQ(count(shown, "TALE "), 2 * static_cast<int>(std::string_view(c.passes).size()));
  }
}

// The sysop sets the field's purses in percent; the fee stays as it is.
TEST(TiltingFieldTest, TheSysopsPursesArePaidAndTold) {
  const struct {
    int percent;
    std::int32_t wantPurse;
    const char* wantText;
  } cases[] = {
      {100, 150, "(Not to mention a purse of 75 Gold Coins!)"},
      {50, 112, "(Not to mention a purse of 37 Gold Coins!)"},  // 37.5 is 37
      {0, 75, "(Not to mention a purse of 0 Gold Coins!)"},
      {1000, 825, "(Not to mention a purse of 750 Gold Coins!)"},
  };
  for (const auto& c : cases) {
    FieldRig rig;
    rig.rs.settings.joustPurses = c.percent;
    rig.rs.player.purse = 100;
    rig.rs.rng.seed(passesSeed(10, "w"));
    rig.press(" 9 0");
    tiltingField(rig.rs);
    EXPECT_EQ(rig.rs.player.purse, c.wantPurse) << c.percent;
    EXPECT_NE(rig.shownSinceLastLook().find(c.wantText), std::string::npos) << c.percent;
  }
}

TEST(TiltingFieldTest, ASubjectShortOfTheFeeIsThrownOutButTheFieldRemembersHisChoice) {
  FieldRig rig;
  // One gold short of the fee. He is turned away before any pass, so the purse and the day's count
  // of jousts stay as they were.
  rig.rs.player.purse = 24;
  rig.press(" 9 ");
  tiltingField(rig.rs);
  const std::string shown = rig.shownSinceLastLook();
  EXPECT_EQ(rig.rs.player.purse, 24);
  EXPECT_EQ(rig.rs.player.joustsToday, 0);
  EXPECT_NE(shown.find("Thou art a Rogue and a Scoundrel!"), std::string::npos);
  EXPECT_EQ(shown.find("TALE "), std::string::npos);
  // This outlives the visit and is what makes the next one open with the short prompt, so the
  // second half of the test has to use the same rig.
  EXPECT_TRUE(rig.rs.joustShortList);

  // Back at the field the short prompt comes, until ? asks for the roll.
  rig.press(" ?0");
  tiltingField(rig.rs);
  const std::string again = rig.shownSinceLastLook();
  EXPECT_EQ(count(again, "Choose thy opponent 1-9 (0 to quit, ? for full listing)"), 1);
  EXPECT_EQ(count(again, "Your Purse : 24   Jousts Today : 0   Consecutive Defeats : 0"), 1);
  EXPECT_LT(again.find("Choose thy opponent"), again.find("THE CHAMPIONS' ROLL"));
  EXPECT_EQ(count(again, "The champions await."), 0);  // ? shows only the roll again
}

TEST(TiltingFieldTest, TheDaysLimitsCloseTheField) {
  {
    SCOPED_TRACE("the twelfth joust is the last");
    FieldRig rig;
    rig.rs.player.joustsToday = 11;
    rig.rs.rng.seed(passesSeed(10, "w"));
    rig.press(" 9  ");
    tiltingField(rig.rs);
    const std::string shown = rig.shownSinceLastLook();
    EXPECT_EQ(rig.rs.player.joustsToday, 12);
    EXPECT_NE(shown.find("Thou hast used thy twelve jousts today"), std::string::npos);
    EXPECT_NE(shown.find("opponents grow weary now and need rest."), std::string::npos);
  }
  {
    SCOPED_TRACE("a fifth defeat in a row ends the day's jousting");
    FieldRig rig;
    // With four defeats behind him one more makes five. The day's jousts are then set to the full
    // twelve, although he rode only once.
    rig.rs.player.joustLosses = 4;
    rig.rs.rng.seed(passesSeed(10, "l"));
    rig.press(" 9 ");
    tiltingField(rig.rs);
    const std::string shown = rig.shownSinceLastLook();
    EXPECT_EQ(rig.rs.player.joustsToday, 12);
    EXPECT_EQ(rig.rs.player.joustLosses, 5);
    EXPECT_NE(shown.find("and that is all thou art allowed."), std::string::npos);
    EXPECT_NE(shown.find("Fare thee well Lord Gawain."), std::string::npos);
  }
  struct Closed {
    const char* name;
    int jousts;
    int losses;
    const char* want;
  };
  const Closed closed[] = {
      {"no jousts left", 12, 0, "Thou hast used all of thy jousts today"},
      {"five defeats", 3, 5, "Thou hast suffered five consecutive defeats\r\n"},
  };
  for (const Closed& c : closed) {
    SCOPED_TRACE(c.name);
    FieldRig rig;
    rig.dir.write("bm2/joust.bml", "");
    // With the tales gone, a field that loaded them before looking at the limits would stop the
    // door here and not show its refusal.
    std::filesystem::remove(rig.dir.path() / "bm2/joust.bml");  // never read when closed
    rig.rs.player.joustsToday = static_cast<std::uint16_t>(c.jousts);
    rig.rs.player.joustLosses = static_cast<std::uint16_t>(c.losses);
    rig.press("  ");
    tiltingField(rig.rs);
    const std::string shown = rig.shownSinceLastLook();
    EXPECT_NE(shown.find(c.want), std::string::npos);
    EXPECT_EQ(shown.find("Enter thy opponent's rank"), std::string::npos);
  }
}

TEST(TiltingFieldTest, ZeroLeavesAtOnceAndAMissingTaleFileStopsTheDoor) {
  FieldRig rig;
  rig.press(" 0");
  tiltingField(rig.rs);
  EXPECT_EQ(rig.rs.player.joustsToday, 0);
  // Leaving with 0 asks for no key of its own, so the only pause seen is the one after the
  // warning.
  EXPECT_EQ(count(rig.shownSinceLastLook(), "<<*>> Press a Key <<*>>"), 1);  // the warning's alone

  std::filesystem::remove(rig.dir.path() / "bm2/joust.bml");
  rig.press(" ");
  // Without the tales the visit does not return in the usual way but ends the call, so it has to
  // run inside playTheCall.
  EXPECT_TRUE(playTheCall(rig.rs, [&] { tiltingField(rig.rs); }));
  EXPECT_NE(rig.shownSinceLastLook().find("Sorry, the program is not operational"), std::string::npos);
}

TEST(TiltingFieldTest, TalesAreReadInLinesOfFortyTwoAndALongLineRunsOn) {
  FieldRig rig;
  const std::string longLine(50, 'x');
  // The row of 50 is longer than a line may be, so it fills both halves of the second tale: 42
  // characters without a line break, then the other 8 with one. The line after it therefore opens
  // the third tale.
  rig.dir.write("bm2/joust.bml", "first\r\nsecond\n" + longLine + "\nfourth\n");
  const std::optional<JoustTales> tales = loadJoustTales(rig.rs);
  ASSERT_TRUE(tales);
  // The carriage return is dropped and the line feed kept, so files with either kind of line
  // ending give the same tales.
  EXPECT_EQ((*tales)[0].first, "first\n");
  EXPECT_EQ((*tales)[0].second, "second\n");
  EXPECT_EQ((*tales)[1].first, std::string(42, 'x'));
  EXPECT_EQ((*tales)[1].second, std::string(8, 'x') + "\n");
  EXPECT_EQ((*tales)[2].first, "fourth\n");
  // A file that ends early still loads, and the tales it does not reach are left empty.
  EXPECT_EQ((*tales)[24].second, "");
}

}  // namespace
}  // namespace bm2
