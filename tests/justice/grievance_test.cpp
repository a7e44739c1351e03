/*
 * Checks the filing of an accusation by feeding keys to fileGrievance and comparing the docket and
 * the screen afterwards. The visit runs from the name of the accused, through four lines of
 * grievance, to a yes or no on the review; a refusal or retreat before that yes must leave the
 * docket as it was. The rig's current player is the accuser, so a test picks who complains with
 * playAs before the visit.
 */
#include "justice/grievance.h"

#include <gtest/gtest.h>

#include "door/door_exit.h"
#include "justice/court_rig.h"
#include "entry/entry.h"

namespace bm2 {
namespace {

using testing::CourtRig;
using testing::gwenAgainstMordred;

DocketRecord byAccuser(std::string accuser) {
  DocketRecord c = gwenAgainstMordred(0);
  c.accuser = std::move(accuser);
  return c;
}

TEST(GrievanceTest, AnAccusationIsFiledAsTypedAfterAReview) {
  CourtRig rig;
  rig.onDay(3);
  rig.putOnDocket({byAccuser("Lady Gwen"), byAccuser("Lord Mordred")});  // two wait: a third is heard
  // Each draft is four lines long, blank ones included. The n throws away the first draft and the
  // second is typed afresh, so nothing of the first may reach the record.
  rig.press(
      "lord MORDRED\r"
      "He stole\r\x1b[2Jmy\r\rEXIT now\r"  // a line that only begins with EXIT is no retreat
      "n"
      "He stole my palfrey.\r\r\rAnd my saddle.\r"
      "y ");
  fileGrievance(rig.rs);

  const std::vector<DocketRecord> docket = rig.docket();
  ASSERT_EQ(docket.size(), 3u);
  // The accused keeps the letter case as typed, the accuser is the caller's title and name, and
  // blank lines hold their places in the middle.
  DocketRecord want;
  want.stageDay = CourtRig::dayNumberOf(3);
  want.voteDay = -1;
  want.accused = "lord MORDRED";
  want.accuser = "Lord Gawain";
  want.grievance = {"He stole my palfrey.", "", "", "And my saddle."};
  EXPECT_EQ(docket[2], want);
  const std::string shown = rig.console.shown;
  EXPECT_NE(shown.find("You attend the court of King Arthur clad in finery"), std::string::npos);
  EXPECT_NE(shown.find("You demand an audience with the King."), std::string::npos);
  EXPECT_NE(shown.find("Here is thy accusation to review :\r\n" + std::string(36, ' ') + "He stole"),
            std::string::npos);
  EXPECT_NE(shown.find("I will consider thy grievance during my next visit!"), std::string::npos);
  EXPECT_NE(shown.find("You bow deeply and are escorted courteously but promptly from the\r\n"), std::string::npos);
}

TEST(GrievanceTest, ALadyCurtsiesOnHerWayOut) {
  CourtRig rig;
  rig.playAs("Gwen");
  rig.press("lord gawain\rHe snores in chapel.\r\r\r\ry ");
  fileGrievance(rig.rs);
  ASSERT_EQ(rig.docket().size(), 1u);
  EXPECT_EQ(rig.docket()[0].accuser, "Lady Gwen");
  EXPECT_NE(rig.console.shown.find("You curtsy deeply"), std::string::npos);
}

TEST(GrievanceTest, RefusalsLeaveTheDocketAsItWas) {
  struct Case {
    std::string_view name;
    std::vector<DocketRecord> waiting;
    std::string_view keys;
    std::string_view told;  // empty: the court is left without a word
  };
  // The three waiting cases include none by Gawain, so the limit of three alone turns him away;
  // the next row holds one case, his own. A name refused as neither lord nor lady is asked for
  // again, so those rows need a second Enter, an empty name, to withdraw. The retreat word works
  // in lower case when it is the whole line.
  const Case cases[] = {
      {"three cases already wait",
       {byAccuser("Lady Gwen"), byAccuser("Lord Mordred"), byAccuser("Lady Gwen")},
       " ",
       "Alas, m'Lord, there are too many wrongdoers awaiting judgement.\r\n"
       "King Arthur cannot grant thee an audience today.\r\n"},
      {"his own case still waits", {byAccuser("Lord Gawain")}, " ", "One at a time,"},
      {"a King cannot be tried", {}, "king arthur\r\r", "Only a LORD or LADY can be tried in this court!  Try again!"},
      {"the title needs its space", {}, "lordmordred\r\r", "Only a LORD or LADY can be tried in this court!"},
      {"no such noble", {}, "lord lancelot\r ",
       "\r\n  You are dragged out of the hall, your fine cloak becoming soiled and worn.\r\n \r\n"},
      {"courage fails on the third line", {}, "lady gwen\rShe\rsings\rexit\r ", "Thy courage faileth thee."},
      {"an empty name withdraws", {}, "\r", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CourtRig rig;
    rig.putOnDocket(c.waiting);
    rig.press(c.keys);
    fileGrievance(rig.rs);
    EXPECT_EQ(rig.docket(), c.waiting);
    if (!c.told.empty()) {
      EXPECT_NE(rig.console.shown.find(c.told), std::string::npos) << rig.console.shown;
    }
    EXPECT_EQ(rig.console.shown.find("I will consider thy grievance"), std::string::npos);
  }
}

TEST(GrievanceTest, AccusingThyselfCostsThePurseAndTheDay) {
  struct Case {
    std::string_view who;
    std::string_view keys;
    std::string_view words;
  };
  const Case cases[] = {
      {"Gawain", "LORD gawain\r ", "imbecile from the court and relieve him of his purse!"},
      {"Gwen", "lady Gwen\r ", "imbecile from the court and relieve her of her purse!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    CourtRig rig;
    // Gawain is already playing; playAs puts him on the roll and takes him off again, so both rows
    // work.
    rig.playAs(c.who);
    rig.noble(c.who).purse = 250;
    rig.press(c.keys);
    // playTheCall returns true when the pass ended the call early, as this offence must.
    EXPECT_TRUE(playTheCall(rig.rs, [&] { fileGrievance(rig.rs); }));
    EXPECT_EQ(rig.noble(c.who).purse, 0);
    EXPECT_EQ(rig.noble(c.who).movesUsed, 20);
    EXPECT_EQ(rig.noble(c.who).joustsToday, 12);
    // The 250 taken goes to the King's purse: 1000 + 250.
    EXPECT_EQ(rig.noble("Arthur").purse, 1250);
    EXPECT_TRUE(rig.docket().empty());
    EXPECT_NE(rig.console.shown.find(c.words), std::string::npos);
    EXPECT_NE(rig.console.shown.find("Now returning you to the BBS"), std::string::npos);
  }
}

}  // namespace
}  // namespace bm2
