/*
 * Drives the court crier, proclaimTheDocket, through the stages of a case: waiting for the crown,
 * waiting for a plea, and the day of the vote. A test puts cases on a CourtRig's docket, sets the
 * day and the player, queues the keys, and runs the crier. It then checks the screen text and the
 * docket, judgments and letters read back through the rig. Keys must be queued before the run,
 * since each pause, prompt and vote takes its answer from them in order. The last test cuts the
 * call after each possible number of keys to show what is already stored at that point.
 */
#include "justice/proclamation.h"

#include <gtest/gtest.h>

#include "entry/entry.h"
#include "justice/court_rig.h"
#include "justice/hang_up.h"

namespace bm2 {
namespace {

using testing::callOnTheLine;
using testing::count;
using testing::CourtRig;
using testing::gwenAgainstMordred;
using testing::pleaded;
using testing::prosecuted;

// The crier's opening cry. Finding or counting it in the shown text tells whether he spoke at all,
// and how often.
constexpr std::string_view kHearYe = "HEAR YE!  HEAR YE!!  HEAR YE!";

// Filed today, or on 9/18/59 (day 32767), whose next days are stored below 0.
TEST(ProclamationTest, ACaseTheCrownIgnoresIsDroppedAfterAWeek) {
  // Both fields count days from the rig's first day. The case is dropped once more than seven days
  // have passed: at 7 it still waits for the King, at 8 or 9 it is gone. The second pair of rows
  // asks the same across the change of sign in the stored day, where a plain comparison of stored
  // values would go wrong.
  struct Case {
    int filedOn, after;
  };
  const Case cases[] = {{0, 7}, {0, 8}, {testing::kLastPositiveDay, 7}, {testing::kLastPositiveDay, 9}};
  for (const auto [filedOn, after] : cases) {
    SCOPED_TRACE(CourtRig::dayText(filedOn + after));
    CourtRig rig;
    const DocketRecord filed = gwenAgainstMordred(filedOn);
    rig.putOnDocket({filed});
    rig.onDay(filedOn + after);
    rig.press("  ");
    proclaimTheDocket(rig.rs);
    const std::string& shown = rig.console.shown;
    EXPECT_TRUE(rig.rs.courtNotice);
    EXPECT_NE(shown.find(kHearYe), std::string::npos);
    EXPECT_NE(shown.find("hast been charged with crimes against the State!  His accuser :"), std::string::npos);
    if (after == 7) {
      EXPECT_NE(shown.find("We await the decision of the King on whether to prosecute.\r\n"), std::string::npos);
      // While the case waits, the crier must leave the record exactly as it was filed.
      EXPECT_EQ(rig.docket(), std::vector<DocketRecord>{filed});
      EXPECT_TRUE(rig.judgments().empty());
      continue;
    }
    EXPECT_NE(shown.find("in pursuing this case further.  The charges hath been dropped.\r\n"), std::string::npos);
    EXPECT_TRUE(rig.docket().empty());
    EXPECT_EQ(rig.dir.read("bm2/docket.bml"), "");  // an empty docket, not a missing one
    // The judgment keeps the whole filed case, the day of the drop, two lines of sentence and the
    // verdict. The verdict's leading * belongs to the stored text; the verdict roll prints such
    // verdicts without it.
    const JudgmentRecord want = {filed, CourtRig::dayText(filedOn + after), "Our ruler hast not responded to this case,",
                                 "therefore the accused hast been acquitted.",
                                 "*Case dismissed for lack of action by the King."};
    EXPECT_EQ(rig.judgments(), std::vector<JudgmentRecord>{want});
    // The accuser gets the letter, in the King's name and dated the day of the drop, with its one
    // sentence broken over the four lines of a message.
    const Message letter = {"Lady Gwen", CourtRig::dayText(filedOn + after),
                            {"We dismissed the charges thou hast made", "against lord mordred Our ruler hath",
                             "serious matters of state to consider and", "cannot be bothered with trifles!"},
                            "King Arthur"};
    EXPECT_EQ(rig.letters(), std::vector<Message>{letter});
  }
}

TEST(ProclamationTest, ADroppedCaseStaysWhenTheRollCannotTakeIt) {
  CourtRig rig;
  rig.putOnDocket({gwenAgainstMordred(0)});
  // A directory standing where the roll's file belongs makes opening it fail. The judgment has to
  // be written before the case leaves the docket or the letter goes out; in the other order a
  // failure here would lose the case with no record of how it ended.
  std::filesystem::create_directory(rig.dir.path() / "bm2" / "judgment.bml");  // cannot be appended to
  rig.onDay(9);
  rig.press(" ");
  proclaimTheDocket(rig.rs);
  EXPECT_EQ(rig.docket().size(), 1u);
  EXPECT_TRUE(rig.letters().empty());
  EXPECT_NE(rig.dir.read("door.log").find("Failed to open JUDGMENT.BML\n"), std::string::npos);
}

TEST(ProclamationTest, TheAccusedPleadsAndTheVoteIsSetForTheMorrow) {
  CourtRig rig;
  rig.putOnDocket({prosecuted(gwenAgainstMordred(0), 1)});
  rig.onDay(2);
  rig.playAs("Mordred");
  // After the first pause come four lines of plea, three of them empty, and n refuses them. The
  // second plea puts text in its first and fourth lines, so the defence checked below proves that
  // nothing of the refused one remains and that empty lines keep their places.
  rig.press(" Twas not I.\r\r\r\rnI did not.\r\r\rNor would I.\r\r ");  // Enter accepts the second plea
  proclaimTheDocket(rig.rs);
  const std::vector<DocketRecord> docket = rig.docket();
  ASSERT_EQ(docket.size(), 1u);
  // The plea is made on day 2, so the vote falls on day 3. The stage day keeps the day of the
  // prosecution, day 1.
  EXPECT_EQ(docket[0].voteDay, CourtRig::dayNumberOf(3));
  EXPECT_EQ(docket[0].defence, (CourtLines{"I did not.", "", "", "Nor would I."}));
  EXPECT_EQ(docket[0].stageDay, CourtRig::dayNumberOf(1));
  const std::string& shown = rig.console.shown;
  EXPECT_NE(shown.find("King Arthur hast chosen to prosecute, and sayeth:"), std::string::npos);
  EXPECT_EQ(count(shown, "Is this acceptable? (Y/n)   "), 2);
  // The record is read before the screen clears for the menu.
  const std::size_t recorded = shown.find("It hast been thus recorded, m'Lord\r\n");
  ASSERT_NE(recorded, std::string::npos);
  EXPECT_NE(shown.find("<<*>> Press a Key <<*>>", recorded), std::string::npos);

  // Anyone else only hears that the defence is awaited.
  CourtRig other;
  other.putOnDocket({prosecuted(gwenAgainstMordred(0), 1)});
  // The default player is not the accused, so these keys only answer pauses, and the case must
  // still stand as prosecuted afterwards.
  other.press("  ");
  proclaimTheDocket(other.rs);
  EXPECT_NE(other.console.shown.find("We await a statement from the accused in\r\nthis matter"), std::string::npos);
  EXPECT_EQ(other.docket()[0].voteDay, kProsecuted);
}

TEST(ProclamationTest, ThePeersVoteOnTheDayAndOnlyThen) {
  // Every row starts from a case with one guilty vote already cast and the vote set for day 5. A
  // guilty vote therefore gives 2 and 0, an innocent one 1 and 1, and a row in which nobody may
  // vote stays at 1 and 0.
  struct Case {
    std::string_view name;
    std::string_view who;
    int today;
    std::string_view keys;
    std::string_view told;
    int guilty, innocent;
  };
  const Case cases[] = {
      {"the day before", "Gawain", 4, "   ", "Nobles will vote their decisions in this case on the morrow.", 1, 0},
      {"guilty on the day", "Gawain", 5, "  g ", "Thy vote hast been recorded, M'Lord", 2, 0},
      {"innocent on the day", "Gwen", 5, "  I ", "Thy vote hast been recorded, M'Lady", 1, 1},
      {"the accused waits", "Mordred", 5, "   ", "Thy peers are passing judgement upon thee this very day!.", 1, 0},
      {"the day after", "Gawain", 6, "   ", "The results of this case are being reviewed by the King", 1, 0},
  };
  // Also with the voting day the first stored below 0 (9/19/59).
  for (const int from : {0, testing::kLastPositiveDay - 4}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(from);
      CourtRig rig;
      rig.putOnDocket({pleaded(prosecuted(gwenAgainstMordred(from), from + 1), from + 5, 1)});
      rig.onDay(from + c.today);
      rig.playAs(c.who);
      rig.press(c.keys);
      proclaimTheDocket(rig.rs);
      const std::size_t told = rig.console.shown.find(c.told);
      // This must hold before the next search, which starts at the told text so that an earlier
      // pause cannot satisfy it.
      ASSERT_NE(told, std::string::npos);
      // Whatever the noble is told stays up until a key is pressed.
      EXPECT_NE(rig.console.shown.find("<<*>> Press a Key <<*>>", told), std::string::npos);
      ASSERT_EQ(rig.docket().size(), 1u);
      EXPECT_EQ(rig.docket()[0].guiltyVotes, c.guilty);
      EXPECT_EQ(rig.docket()[0].innocentVotes, c.innocent);
    }
  }
}

TEST(ProclamationTest, AVoteCountStopsAtItsFieldsMost) {
  for (const char vote : {'g', 'i'}) {
    SCOPED_TRACE(vote);
    CourtRig rig;
    // Both counts start at 32767, the most an int16_t holds. One more vote must leave them there,
    // where plain adding and storing would wrap to -32768.
    rig.putOnDocket({pleaded(prosecuted(gwenAgainstMordred(0), 1), 5, INT16_MAX, INT16_MAX)});
    rig.onDay(5);
    rig.press(std::string("  ") + vote + " ");
    proclaimTheDocket(rig.rs);
    EXPECT_EQ(rig.docket()[0].guiltyVotes, INT16_MAX);
    EXPECT_EQ(rig.docket()[0].innocentVotes, INT16_MAX);
  }
}

TEST(ProclamationTest, TheCrierSpeaksOncePerVisitAndNeverToTheCrown) {
  for (const bool monarch : {false, true}) {
    SCOPED_TRACE(monarch ? "the King" : "a subject");
    CourtRig rig;
    rig.putOnDocket({gwenAgainstMordred(0)});
    if (monarch) rig.playAs("Arthur");
    // Only the subject has the extra leading key, because the King hears no crier and has no pause
    // to answer. Coming back to the menu after the roll must not bring the cry again, so a
    // subject's count stays at 1.
    rig.press(monarch ? "c x" : " c x");  // the notice, a look at the empty roll, and the exit
    EXPECT_TRUE(playTheCall(rig.rs, [&] { mainLoop(rig.rs); }));
    EXPECT_EQ(count(rig.console.shown, kHearYe), monarch ? 0 : 1);
  }
}

// The crier's three cases for Lord Mordred on day 8: one the crown let lie
// for a week, his own awaiting his plea, and one he may vote on today.
struct ThreeCases {
  DocketRecord ignored = gwenAgainstMordred(0);
  DocketRecord his = prosecuted(gwenAgainstMordred(7), 7);
  DocketRecord votable;
  // The member initialisers have run by now, so only the names need changing. The three cases end
  // up with three different accused, which keysFor relies on to tell them apart.
  ThreeCases() {
    ignored.accused = "Lord Gawain";
    votable = pleaded(prosecuted(gwenAgainstMordred(5), 6), 8);
    votable.accuser = "Lord Gawain";
    votable.accused = "lady gwen";
  }
};

// What Lord Mordred types to see the docket through as it stands.
std::string keysFor(const std::vector<DocketRecord>& docket, const ThreeCases& three) {
  std::string keys;
  for (const DocketRecord& c : docket) {
    // Mordred's own case has the same accuser, so the vote day is needed to single out the one
    // still waiting for the crown.
    if (c.accuser == three.ignored.accuser && c.voteDay == kFiled) keys += "  ";
    // A case awaiting his plea takes a pause, four lines, y and a closing pause. Once he has
    // pleaded it takes pauses alone.
    if (c.accused == three.his.accused) keys += c.voteDay == kProsecuted ? " a\rb\rc\rd\ry " : "   ";
    // A case that already holds a vote gets i in place of g, so a vote cast on a second call shows
    // up in the other count.
    if (c.accused == three.votable.accused) keys += c.guiltyVotes + c.innocentVotes == 0 ? "  g " : "  i ";
  }
  return keys;
}

TEST(ProclamationTest, AHangUpAtAnyPauseNeitherRepeatsNorLosesWhatWasDone) {
  const ThreeCases three;
  const std::string all = keysFor({three.ignored, three.his, three.votable}, three);
  // The full visit is 17 keys: 2 for the dropped case, 11 for the plea and 4 for the vote. Typing
  // runs from 0 to 17, and the last round is a call that is not cut off.
  for (std::size_t typed = 0; typed <= all.size(); ++typed) {
    SCOPED_TRACE("hung up after " + std::to_string(typed) + " keys");
    CourtRig rig;
    rig.remote(false);
    rig.putOnDocket({three.ignored, three.his, three.votable});
    rig.onDay(8);
    rig.playAs("Mordred");
    const bool whole = callOnTheLine(rig, all, typed, [&] { proclaimTheDocket(rig.rs); });
    EXPECT_EQ(whole, typed == all.size());
    // What the keys typed before the hang-up did is on disk, and no more:
    // the drop follows the first pause, the plea its y, the vote its key.
    const std::vector<DocketRecord> left = rig.docket();
    const bool votedBefore = typed >= all.size() - 1;  // the vote's key, then its pause
    EXPECT_EQ(rig.judgments().size(), typed >= 1 ? 1u : 0u);
    EXPECT_EQ(left.size(), typed >= 1 ? 2u : 3u);
    // The y is at index 11, so the plea is stored from 12 typed keys on. The g is at index 15, so
    // the vote is stored from 16 on.
    const bool pleadedBefore = typed > all.find('y');
    // Counting from the end finds Mordred's own case whether or not the ignored one before it has
    // been dropped.
    EXPECT_EQ(left[left.size() - 2].voteDay, pleadedBefore ? CourtRig::dayNumberOf(9) : kProsecuted);
    EXPECT_EQ(left.back().guiltyVotes, votedBefore ? 1 : 0);
    if (!whole) {
      rig.playAs("Mordred");  // he calls again the same day
      // The keys are worked out afresh from the docket as the hang-up left it, since the finished
      // steps no longer ask for theirs. The limit of 1000 is beyond their number, so this call
      // runs to its end.
      ASSERT_TRUE(callOnTheLine(rig, keysFor(rig.docket(), three), 1000, [&] { proclaimTheDocket(rig.rs); }));
    }

    EXPECT_EQ(rig.judgments().size(), 1u);
    EXPECT_EQ(rig.letters().size(), 1u);
    const std::vector<DocketRecord> docket = rig.docket();
    ASSERT_EQ(docket.size(), 2u);
    EXPECT_EQ(docket[0].voteDay, CourtRig::dayNumberOf(9));
    EXPECT_EQ(docket[0].defence, (CourtLines{"a", "b", "c", "d"}));
    EXPECT_EQ(docket[1].guiltyVotes, 1);
    // With 16 keys typed the g is stored but the call is not whole. The next call then types i,
    // which counts as a further vote and leaves 1 guilty and 1 innocent.
    EXPECT_EQ(docket[1].innocentVotes, whole || !votedBefore ? 0 : 1);
  }
}

}  // namespace
}  // namespace bm2
