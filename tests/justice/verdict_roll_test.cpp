/*
 * Checks what showVerdictRoll prints for closed cases and which of them it leaves on disk. The
 * tests append judgments with appendJudgmentRecord, set the day, queue keys for the pauses and run
 * the roll. They then look at the shown text and the remaining records. Reading the roll also
 * prunes it, so one visit both shows cases and changes the file.
 */
#include "justice/verdict_roll.h"

#include <gtest/gtest.h>

#include "justice/court_rig.h"

namespace bm2 {
namespace {

using testing::count;
using testing::CourtRig;
using testing::gwenAgainstMordred;
using testing::pleaded;
using testing::prosecuted;

// A case closed on `closedOn`, its vote having been set for that day.
JudgmentRecord closedOn(int day, std::string verdict, std::string sentence1 = "", std::string sentence2 = "") {
  // The case is filed two days before the given day, prosecuted the day after filing and voted on
  // the day itself, with 4 guilty votes and 1 innocent.
  DocketRecord c = pleaded(prosecuted(gwenAgainstMordred(day - 2), day - 1), day, 4, 1);
  return {c, CourtRig::dayText(day), std::move(sentence1), std::move(sentence2), std::move(verdict)};
}

bool shows(const std::string& shown, std::string_view text) { return shown.find(text) != std::string::npos; }

TEST(VerdictRollTest, WithNoRollThereIsNothingToRead) {
  CourtRig rig;
  rig.press(" ");
  showVerdictRoll(rig.rs);
  EXPECT_TRUE(shows(rig.console.shown, "There are no cases currently in the records.\r\n"));
}

TEST(VerdictRollTest, EachClosedCaseIsShownAsItEnded) {
  CourtRig rig;
  rig.rs.monarchTitledName = "Queen Morgan";  // the present ruler comments, whoever judged
  for (const JudgmentRecord& j :
       {closedOn(0, "guilty", "The knave hast been banished from Camelot for 3 days!"), closedOn(0, "innocent"),
        closedOn(0, "*Case dismissed, accuser fined 500 gold pieces.")})
    ASSERT_TRUE(appendJudgmentRecord(rig.rs, j));
  rig.press("    ");  // the first case is longer than the screen: it pauses once more
  showVerdictRoll(rig.rs);
  const std::string& shown = rig.console.shown;
  // All three cases print the heading and the accusation. The ruler's comment, the defence and the
  // tally are expected twice, so one of the three goes without them.
  EXPECT_EQ(count(shown, "Lady Gwen vs lord mordred   12/22/26"), 3);
  EXPECT_EQ(count(shown, "Lady Gwen alleged the following :\r\n"), 3);
  EXPECT_EQ(count(shown, "Queen Morgan added the following comment :\r\n"), 2);
  EXPECT_EQ(count(shown, "lord mordred spake in defense the following :\r\n"), 2);
  // The centred tally carries its own line end, leaving a blank line after it.
  EXPECT_EQ(count(shown, "             There were 4 guilty votes and 1 innocent votes cast.\r\n"
                         "            \r\n"),
            2);
  EXPECT_TRUE(shows(shown, "The knave hast been banished from Camelot for 3 days!"));
  EXPECT_EQ(count(shown, "The accused was found innocent of all charges.\r\n"), 1);
  // The stored verdict's leading * is dropped on screen and the rest stands on a line of its own.
  EXPECT_TRUE(shows(shown, "\r\nCase dismissed, accuser fined 500 gold pieces.\r\n"));
  EXPECT_FALSE(shows(shown, "*Case"));
}

TEST(VerdictRollTest, CasesLeaveTheRollTwelveDaysFromTheirVote) {
  // What counts is the distance between today and the vote, in either direction: 11 days keeps a
  // case and 12 removes it. With the vote on day 0, day -11 keeps it and day -12 does not.
  struct Case {
    std::string_view name;
    int today;
    bool kept;
  };
  const Case cases[] = {
      {"eleven days on", 11, true},
      {"twelve days on", 12, false},
      {"a roll from eleven days ahead", -11, true},
      {"a roll from twelve days ahead", -12, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CourtRig rig;
    // This record's vote is set for today, so it stays in every row. The roll is then never left
    // empty, and the order of the two survivors can be checked as well.
    const JudgmentRecord recent = closedOn(c.today, "innocent");
    const JudgmentRecord judged = closedOn(0, "innocent");
    appendJudgmentRecord(rig.rs, judged);
    appendJudgmentRecord(rig.rs, recent);
    rig.onDay(c.today);
    rig.press("  ");
    showVerdictRoll(rig.rs);
    const std::vector<JudgmentRecord> want =
        c.kept ? std::vector<JudgmentRecord>{judged, recent} : std::vector<JudgmentRecord>{recent};
    EXPECT_EQ(rig.judgments(), want);
  }
}

TEST(VerdictRollTest, ACaseDroppedForInactionIsShownOnceAndTheEmptyRollGoes) {
  CourtRig rig;
  JudgmentRecord dropped = closedOn(8, "*Case dismissed for lack of action by the King.");
  // The case closed today, but its vote day holds the mark of a filed case, not a real day. It is
  // therefore shown on this visit and then removed, whatever its closing date.
  dropped.closedCase.voteDay = kFiled;
  appendJudgmentRecord(rig.rs, dropped);
  rig.onDay(8);
  rig.press(" ");
  showVerdictRoll(rig.rs);
  EXPECT_TRUE(shows(rig.console.shown, "Case dismissed for lack of action by the King."));
  // When the last record leaves, the file itself is deleted; it is not left behind empty.
  EXPECT_FALSE(std::filesystem::exists(rig.dir.path() / "bm2" / "judgment.bml"));
}

}  // namespace
}  // namespace bm2
