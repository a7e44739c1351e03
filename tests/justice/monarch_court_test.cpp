/*
 * Checks the King's hearings by running holdCourt over a prepared docket and reading back the
 * docket, judgments, penalties, letters, players and log. A new case is dismissed, with or without
 * costs, or prosecuted; a prosecuted one waits for a defence; a pleaded one waits for the vote,
 * then gets a verdict and, if guilty, a sentence. Court sets up the docket, the day and the King,
 * and Sentencing adds a case ripe for a guilty verdict. The last tests interrupt hearings with
 * file faults and hang-ups, and require a decision to land whole and once.
 */
#include "justice/monarch_court.h"

#include <gtest/gtest.h>

#include "platform/file_journal.h"
#include "fakes/faulty_files.h"
#include "justice/court_rig.h"
#include "justice/hang_up.h"

namespace bm2 {
namespace {

using testing::callOnTheLine;
using testing::Crash;
using testing::FaultyFiles;
using testing::count;
using testing::CourtRig;
using testing::gwenAgainstMordred;
using testing::pleaded;
using testing::prosecuted;

// King Arthur holds court on day `today` over these cases, typing `keys`.
struct Court {
  // The cases carry their own day numbers, so `today` alone decides how old they are at the
  // hearing. With Arthur playing, rs.players holds the three other nobles.
  Court(const std::vector<DocketRecord>& cases, int today) {
    rig.putOnDocket(cases);
    rig.onDay(today);
    rig.playAs("Arthur");
  }
  const std::string& hold(std::string_view keys) {
    rig.press(keys);
    holdCourt(rig.rs);
    return rig.console.shown;
  }
  CourtRig rig;
};

bool shows(const std::string& shown, std::string_view text) { return shown.find(text) != std::string::npos; }

TEST(MonarchCourtTest, TheCourtSitsOnlyWhenTheDocketHoldsSomething) {
  CourtRig rig;
  EXPECT_FALSE(docketWaits(rig.rs));
  rig.putOnDocket({});
  EXPECT_FALSE(docketWaits(rig.rs));
  rig.putOnDocket({gwenAgainstMordred(0)});
  EXPECT_TRUE(docketWaits(rig.rs));
}

TEST(MonarchCourtTest, ACaseTornOffTheDocketIsClearedAtTheEndOfTheHearing) {
  Court court({prosecuted(gwenAgainstMordred(0), 1)}, 2);
  const std::vector<std::uint8_t> whole = encodeDocket({prosecuted(gwenAgainstMordred(0), 1)});
  // One whole case and 300 stray bytes: the hearing reads the case, leaves it waiting for its
  // defence, and writes the docket back without the scrap.
  court.rig.dir.write("bm2/docket.bml", std::string(whole.begin(), whole.end()) + std::string(300, 'x'));
  court.hold("  ");
  EXPECT_EQ(court.rig.dir.read("bm2/docket.bml"), std::string(whole.begin(), whole.end()));
  Court empty({}, 2);
  // With the scrap alone there is no case to hear, yet the hearing must still clear it, so that
  // the docket no longer counts as waiting.
  empty.rig.dir.write("bm2/docket.bml", std::string(300, 'x'));
  EXPECT_TRUE(shows(empty.hold(" "), "The docket is empty today, Your Highness."));
  EXPECT_FALSE(docketWaits(empty.rig.rs));
}

TEST(MonarchCourtTest, ANewCaseIsDismissedFinedOrProsecuted) {
  const DocketRecord filed = gwenAgainstMordred(0);
  {
    SCOPED_TRACE("dismissed");
    Court court({filed}, 2);
    const std::string& shown = court.hold(" d");
    EXPECT_TRUE(shows(shown, "Thou hast 1 case to consider."));
    EXPECT_TRUE(shows(shown, "Case #1 : Lady Gwen vs. lord mordred\r\n"));
    DocketRecord closed = filed;
    // Closing a case stamps both of its days with the day of the hearing.
    closed.stageDay = closed.voteDay = CourtRig::dayNumberOf(2);
    EXPECT_EQ(court.rig.judgments(), (std::vector<JudgmentRecord>{{closed, CourtRig::dayText(2), "", "", "*Case dismissed"}}));
    EXPECT_TRUE(court.rig.docket().empty());
    EXPECT_TRUE(court.rig.penalties().empty());
    EXPECT_EQ(court.rig.letters(),
              (std::vector<Message>{{"Lady Gwen", CourtRig::dayText(2),
                                     {"We dismissed the charges thou hast made", "against lord mordred",
                                      "We shall not fine thee this time, but be", "wary lest we loseth the royal temper!"},
                                     "King Arthur"}}));
    EXPECT_EQ(court.rig.dir.read("door.log"), "Verdict on lord mordred, accused by Lady Gwen: Case dismissed\n");
  }
  {
    SCOPED_TRACE("dismissed with court costs");
    Court court({filed}, 2);
    const std::string& shown = court.hold(" f ");
    EXPECT_TRUE(shows(shown, "The scurrilous rogue Lady Gwen shalt be apprised\r\n"));
    ASSERT_EQ(court.rig.judgments().size(), 1u);
    EXPECT_EQ(court.rig.judgments()[0].verdict, "*Case dismissed, accuser fined 500 gold pieces.");
    // The costs fall on the accuser: the penalty names Lady Gwen, not the accused.
    EXPECT_EQ(court.rig.penalties(), (std::vector<PenaltyRecord>{{"Lady Gwen", kFine, CourtRig::dayText(2), 500}}));
    ASSERT_EQ(court.rig.letters().size(), 1u);
    EXPECT_EQ(court.rig.letters()[0].lines[1], "by King Arthur");
    EXPECT_EQ(court.rig.letters()[0].lines[2], "Thou art assessed 500 gp's court costs.");
  }
  {
    SCOPED_TRACE("prosecuted after a second draft");
    Court court({filed}, 2);
    const std::string& shown = court.hold(" iA draft.\r\r\r\rnBe it known.\r\r\r\ry ");
    EXPECT_EQ(count(shown, "Is this alright, my Liege?"), 2);
    EXPECT_TRUE(shows(shown, "So shall it be, your Highness."));
    // Prosecution keeps the case on the docket and moves stageDay from day 0 to day 2, the day
    // from which the week for a defence is counted.
    DocketRecord now = filed;
    now.stageDay = CourtRig::dayNumberOf(2);
    now.voteDay = kProsecuted;
    now.statement = {"Be it known.", "", "", ""};
    EXPECT_EQ(court.rig.docket(), std::vector<DocketRecord>{now});
    EXPECT_TRUE(court.rig.judgments().empty());
    EXPECT_EQ(court.rig.dir.read("door.log"), "");  // no verdict yet
  }
}

TEST(MonarchCourtTest, TheDefenceIsForfeitAfterAWeekAndTheVoteWaitsItsDay) {
  struct Case {
    std::string_view name;
    DocketRecord waiting;
    int today;
    std::string_view keys;
    std::string_view told;
    DocketRecord after;
  };
  // Also prosecuted on 9/18/59: the days after it are stored below 0.
  for (const int from : {0, testing::kLastPositiveDay - 1}) {
    // Prosecution is on from + 1, so from + 8 is seven days later and still in time, and from + 9
    // is too late. In the second round the prosecution day is 32767; seven days on is 32774,
    // stored as -32762. Their difference, -65529, is 7 again once cut to 16 bits, while a plain
    // comparison would put the hearing before the prosecution.
    const DocketRecord charged = prosecuted(gwenAgainstMordred(from), from + 1);
    DocketRecord forfeit = charged;
    forfeit.defence = {"The accused spaketh naught in defense.", "", "", ""};
    // A forfeited case goes to the vote on the day after the hearing: heard on from + 9, voted on
    // from + 10.
    forfeit.voteDay = CourtRig::dayNumberOf(from + 10);
    const DocketRecord votable = pleaded(charged, from + 6, 1);
    const Case cases[] = {
        {"seven days on", charged, from + 8, "  ", "We are still awaiting the defendant to plead a defense, Majesty.",
         charged},
        {"eight days on", charged, from + 9, "  ", "the right to a defense is forfeit!  The case shall continue.",
         forfeit},
        {"before the vote", votable, from + 5, "   ", "The citizens will vote upon this case on the morrow.", votable},
        {"on the voting day", votable, from + 6, "   ",
         "We are still polling thy nobles for a verdict in this case, Your Grace.", votable},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(from);
      Court court({c.waiting}, c.today);
      EXPECT_TRUE(shows(court.hold(c.keys), c.told));
      EXPECT_EQ(court.rig.docket(), std::vector<DocketRecord>{c.after});
      EXPECT_TRUE(court.rig.judgments().empty());
    }
  }
}

TEST(MonarchCourtTest, TheVotesGiveTheVerdict) {
  struct Case {
    std::string_view name;
    int guilty, innocent;
    std::size_t others;  // nobles besides the King
    std::string_view keys;
    std::string_view total;
    std::string_view verdict;
    int filedOn = 0;
    int heardAfterVote = 1;
  };
  // Turnout is cut down to a whole percent, so 2 of 3 is 66%, and with no other nobles it is 0%
  // instead of a division by zero. Guilt needs more guilty votes than innocent ones. With no votes
  // there is no tally to pause on, so that row has one key fewer. In the guilty rows 2 picks
  // banishment from Camelot and 3 is its length in days.
  const Case cases[] = {
      {"a tie is innocent", 1, 1, 3, "   ", "Total Votes : 66%  of all players   (2 of 3)\r\n", "innocent"},
      {"no votes at all", 0, 0, 3, "  ", "Total Votes : 0%  of all players   (0 of 3)\r\n", "innocent"},
      {"nobody else in the kingdom", 0, 1, 0, "   ", "Total Votes : 0%  of all players   (1 of 0)\r\n", "innocent"},
      {"two to one is guilty", 2, 1, 3, "   2" "3\r ", "Total Votes : 100%  of all players   (3 of 3)\r\n", "guilty"},
      // The vote on 9/19/59, the first day stored below 0.
      {"a verdict after the vote day wraps", 2, 1, 3, "   2" "3\r ", "(3 of 3)\r\n", "guilty",
       testing::kLastPositiveDay - 2},
      // The vote on 9/18/59, the last day stored above 0, heard on 9/20/59.
      {"a vote day before the wrap heard after it", 2, 1, 3, "   2" "3\r ", "(3 of 3)\r\n", "guilty",
       testing::kLastPositiveDay - 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int from = c.filedOn;
    // In the last row the vote day is 32767 and the hearing, two days later, is stored as -32767.
    // Subtracted in 16 bits that gives 2, so the vote is over; compared directly, the vote day
    // would still seem to lie ahead.
    Court court({pleaded(prosecuted(gwenAgainstMordred(from), from + 1), from + 3, c.guilty, c.innocent)},
                from + 3 + c.heardAfterVote);
    // The King is playing and so not in the table: its size is the number of nobles the turnout is
    // measured against.
    court.rig.rs.players.resize(c.others);
    const std::string& shown = court.hold(c.keys);
    EXPECT_TRUE(shows(shown, c.total)) << shown;
    EXPECT_EQ(shows(shown, "Innocent : "), c.guilty + c.innocent > 0);
    ASSERT_EQ(court.rig.judgments().size(), 1u);
    EXPECT_EQ(court.rig.judgments()[0].verdict, c.verdict);
    EXPECT_EQ(court.rig.judgments()[0].closedCase.guiltyVotes, c.guilty);
    EXPECT_TRUE(court.rig.docket().empty());
    EXPECT_EQ(court.rig.letters().empty(), c.verdict == "innocent");
    // The sysop's log tells of every verdict, the innocent too.
    EXPECT_TRUE(shows(court.rig.dir.read("door.log"),
                      "Verdict on lord mordred, accused by Lady Gwen: " + std::string(c.verdict)))
        << court.rig.dir.read("door.log");
  }
}

TEST(MonarchCourtTest, ThePercentagesPrintAsTheCourtWritesThem) {
  Court court({pleaded(prosecuted(gwenAgainstMordred(0), 1), 3, 2, 1)}, 4);
  // Here 2 of 3 votes are 66%, too few for sentence 5, though the 80% in Sentencing is enough for
  // it. The menu then takes another choice, 2 with 1 day. Both shares are cut down, so they add up
  // to 99.
  const std::string& shown = court.hold("   52" "1\r ");
  EXPECT_TRUE(shows(shown, "                        Innocent : 33%   = 1 \r\n"
                           "                          Guilty : 66%   = 2 \r\n"));
  EXPECT_TRUE(shows(shown, "Not enough guilty votes were cast to justify this verdict.\r\n"
                           "Try again, and this time be more humane!\r\n"));
  EXPECT_EQ(court.rig.penalties()[0].kind, kBanishedFromCamelot);
}

TEST(MonarchCourtTest, ADefenceThatSaysPendingIsStillADefence) {
  DocketRecord odd = pleaded(prosecuted(gwenAgainstMordred(0), 1), 3, 0, 2);
  // The word is merely what the accused typed; the case must go on to its verdict and not wait for
  // a defence.
  odd.defence = {"pending", "", "", ""};
  Court court({odd}, 4);
  const std::string& shown = court.hold("   ");
  EXPECT_TRUE(shows(shown, "This is the will of thy people"));
  EXPECT_EQ(court.rig.judgments().size(), 1u);
  EXPECT_TRUE(court.rig.docket().empty());
}

// A guilty verdict, four votes of five, before King Arthur on day 9.
struct Sentencing : Court {
  // Guilty by 4 of the 5 votes cast, 80%, which is the share quoted to the condemned. The vote was
  // on day 8, so day 9 is the first day a verdict can be given.
  Sentencing() : Court({pleaded(prosecuted(gwenAgainstMordred(0), 1), 8, 4, 1)}, 9) {}
  JudgmentRecord judgment() {
    EXPECT_EQ(rig.judgments().size(), 1u);
    return rig.judgments().empty() ? JudgmentRecord{} : rig.judgments()[0];
  }
};

constexpr std::string_view kToVerdict = "   ";  // the opening, the defence, the tally

TEST(MonarchCourtTest, AFineIsLevied) {
  Sentencing court;
  // The keys after the tally are the fine option, 9999 (above 5000, so asked again), 100, and a 50
  // percent share.
  const std::string& shown = court.hold(std::string(kToVerdict) + "1" "9999\r100\r" "50\r ");
  EXPECT_EQ(count(shown, "Please input the amount of the fine, Your Majesty (0-5000) : "), 2);
  EXPECT_TRUE(shows(shown, "Very well, your Majesty.  The knave lord mordred\r\n"
                           "shall be notified to pay the Crown 100 pieces of gold.  To demonstrate\r\n"
                           "your generosity, you advance 50 gold pieces from your own pocket to the\r\n"
                           "account of Lady Gwen.\r\n"));
  // The plaintiff's share, 50 percent of 100, is paid at once from the King's purse, while the
  // full 100 stays recorded against the accused.
  EXPECT_EQ(court.rig.noble("Gwen").vault, 100 + 50);
  EXPECT_EQ(court.rig.noble("Arthur").purse, 1000 - 50);
  EXPECT_EQ(court.rig.penalties(), (std::vector<PenaltyRecord>{{"lord mordred", kFine, CourtRig::dayText(9), 100}}));
  const JudgmentRecord judgment = court.judgment();
  EXPECT_EQ(judgment.sentence1, "On " + CourtRig::dayText(9) + " the King Arthur levied a fine of 100 gold pieces.");
  EXPECT_EQ(judgment.sentence2, "50 percent goeth to the plaintiff, and the remainder to the Crown.");
  EXPECT_EQ(court.rig.letters(),
            (std::vector<Message>{{"lord mordred", CourtRig::dayText(9),
                                   {"Thou art guilty of crimes in Brandmere!", "On " + CourtRig::dayText(9) +
                                    ", the King levied a fine of", "100 gold pieces upon thee.  Failure to",
                                    "pay promptly may result in stern action!"},
                                   "King Arthur"}}));
}

TEST(MonarchCourtTest, TheAccusersShareStopsAtTheMostAVaultHolds) {
  Sentencing court;
  court.rig.noble("Gwen").vault = INT32_MAX - 10;
  // Gwen's vault has room for 10, yet the King pays the whole share of 100.
  court.hold(std::string(kToVerdict) + "1" "100\r" "100\r ");
  EXPECT_EQ(court.rig.noble("Gwen").vault, INT32_MAX);
  EXPECT_EQ(court.rig.noble("Arthur").purse, 1000 - 100);
}

TEST(MonarchCourtTest, AFineOfNothingAsksNoShare) {
  Sentencing court;
  // With a fine of 0 no percentage is typed; the record then reads 100 percent, and the King's
  // purse is untouched.
  const std::string& shown = court.hold(std::string(kToVerdict) + "1" "0\r ");
  EXPECT_FALSE(shows(shown, "What percentage"));
  EXPECT_EQ(court.rig.penalties()[0].amount, 0);
  EXPECT_EQ(court.judgment().sentence2, "100 percent goeth to the plaintiff, and the remainder to the Crown.");
  EXPECT_EQ(court.rig.noble("Arthur").purse, 1000);
}

TEST(MonarchCourtTest, TheCrownPaysTheShareWithGoldThenKnightsThenGuards) {
  Sentencing court;
  countyAt(court.rig.rs.kingdom, kCamelot)->guards = 80;
  // The share is the whole 5000. Purse and vault give 1000 + 2000, leaving 2000 to be met with men
  // at 20 gold each: 100 men, of whom 50 come from the retinue and 50 from Camelot's 80 guards, so
  // 30 remain. Lady Gwen still receives the full 5000.
  const std::string& shown = court.hold(std::string(kToVerdict) + "1" "5000\r" "100\r ");
  EXPECT_TRUE(shows(shown, "Thou hadst but 3000 gold pieces in thy purse and in the vault, combined,\r\n"));
  const Player& king = court.rig.noble("Arthur");
  EXPECT_EQ(king.purse, 0);
  EXPECT_EQ(king.vault, 0);
  EXPECT_EQ(king.retinue, 0);
  EXPECT_EQ(countyAt(court.rig.rs.kingdom, kCamelot)->guards, 80 + 50 - 2000 / 20);
  EXPECT_EQ(court.rig.noble("Gwen").vault, 100 + 5000);
}

TEST(MonarchCourtTest, BanishmentsConfinementAndTheirDays) {
  struct Case {
    std::string_view name;
    std::string_view keys;
    char kind;
    int days;
    std::string_view sentence;
    std::string_view lastLine;
  };
  // The first digit is the menu choice, the rest are days. Banishment from Camelot refuses 0 and
  // 11 and takes 10; banishment from the game refuses 6 and takes 5. The row with 1 day also
  // checks the singular wording.
  const Case cases[] = {
      {"banished from Camelot", "20\r11\r10\r ", kBanishedFromCamelot, 10,
       "The knave hast been banished from Camelot for 10 days!", "banishment from Camelot for 10 days!"},
      {"confined to Camelot", "31\r ", kConfinedToCamelot, 1, "The rascal hast been confined to Camelot for 1 day!",
       "confinement to Camelot for 1 day!"},
      {"banished from the game", "46\r5\r ", kBanishedFromGame, 5,
       "The scoundrel hast been banished from the game for 5 days!", "banishment from the game for 5 days!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sentencing court;
    // He starts away from Camelot so that the move there, which confinement alone makes, can be
    // seen.
    court.rig.noble("Mordred").location = Location{'B', '3'};
    const std::string shown = court.hold(std::string(kToVerdict) + std::string(c.keys));
    // The sentence has one name wherever it is offered, passed and written.
    EXPECT_TRUE(shows(shown, "4.  Banishment from the game, for 1 to 5 days"));
    EXPECT_FALSE(shows(shown, "from the kingdom"));
    EXPECT_EQ(court.rig.penalties(),
              (std::vector<PenaltyRecord>{{"lord mordred", c.kind, CourtRig::dayText(9), static_cast<std::int16_t>(c.days)}}));
    EXPECT_EQ(court.judgment().sentence1, c.sentence);
    EXPECT_EQ(court.judgment().sentence2, "");
    ASSERT_EQ(court.rig.letters().size(), 1u);
    EXPECT_EQ(court.rig.letters()[0].lines,
              (std::array<std::string, 4>{"I have found thee guilty of serious", "crimes in Brandmere!  80% of your peers",
                                          "agree.  I therefore sentence thee to", std::string(c.lastLine)}));
    EXPECT_EQ(court.rig.noble("Mordred").location == kCamelot, c.kind == kConfinedToCamelot);
    EXPECT_EQ(court.rig.dir.read("door.log"),
              "Verdict on lord mordred, accused by Lady Gwen: guilty " + std::string(c.sentence) + "\n");
  }
}

TEST(MonarchCourtTest, TheWretchIsReducedToABeginner) {
  Sentencing court;
  Player& mordred = court.rig.noble("Mordred");
  mordred.retinue = 400;
  mordred.purse = 9000;
  mordred.potions = 7;
  mordred.flags |= kExpertModeFlag;
  County& fief = court.rig.rs.kingdom.counties[13];
  fief.terrain = Terrain::kCity;
  fief.guards = 12;
  // The owner is in capitals to show that his city is found whatever the letter case of the name.
  // He loses the city and its coffers are emptied, but the 12 guards stay.
  fief.city = City{"LORD MORDRED", 20, 50, 0};
  const std::string& shown = court.hold(std::string(kToVerdict) + "5 ");
  EXPECT_TRUE(shows(shown, "It is done!\r\n"));
  EXPECT_EQ(mordred.retinue, 20);
  EXPECT_EQ(mordred.vault, 100);
  EXPECT_EQ(mordred.purse, 200);
  EXPECT_EQ(mordred.potions, 0);
  EXPECT_TRUE(mordred.flags & kExpertModeFlag);
  EXPECT_EQ(fief.city->owner, "");
  EXPECT_EQ(fief.city->coffers, 0);
  EXPECT_EQ(fief.guards, 12);
  EXPECT_TRUE(court.rig.penalties().empty());
  EXPECT_EQ(court.judgment().sentence1, "The wretch hast lost all assets and hast been reduced to a beginner!");
  EXPECT_EQ(court.rig.letters().at(0).lines[3], "begin anew.  Thou mayest keep thy map.");
}

TEST(MonarchCourtTest, APartyWhoLeftTheGameStillHasTheSentenceRecorded) {
  Sentencing court;
  // The King is the current player, so emptying the table removes the other nobles and leaves him.
  // With Lady Gwen gone no share is paid and his purse stays at 1000, but the fine is still
  // recorded.
  court.rig.rs.players.clear();
  const std::string& shown = court.hold(std::string(kToVerdict) + "1" "100\r50\r ");
  EXPECT_TRUE(shows(shown, "The guttersnipe deserted Brandmere! after wasting thy time!"));
  EXPECT_EQ(court.rig.noble("Arthur").purse, 1000);
  EXPECT_EQ(court.rig.penalties().size(), 1u);
  Sentencing again;
  again.rig.rs.players.clear();
  EXPECT_TRUE(shows(again.hold(std::string(kToVerdict) + "5 "), "is deceased, for that person is no longer among"));
}

TEST(MonarchCourtTest, ACaseStaysOnTheDocketWhileTheRollCannotTakeIt) {
  Sentencing court;
  // A directory under the judgment file's name makes opening it fail. No other effect may then
  // show, or the accused would be fined and Lady Gwen paid for a case that stays on the docket to
  // be heard again.
  std::filesystem::create_directory(court.rig.dir.path() / "bm2" / "judgment.bml");
  court.hold(std::string(kToVerdict) + "1" "100\r50\r ");
  EXPECT_EQ(court.rig.docket().size(), 1u);
  EXPECT_TRUE(court.rig.penalties().empty());
  EXPECT_TRUE(court.rig.letters().empty());
  EXPECT_EQ(court.rig.noble("Gwen").vault, 100);
  EXPECT_NE(court.rig.dir.read("door.log").find("Failed to open JUDGMENT.BML\n"), std::string::npos);
}

TEST(MonarchCourtTest, ACrashAtAnyStepOfADecisionLeavesAllOfItOrNone) {
  for (const FaultyFiles::Mode mode : {FaultyFiles::Mode::Fail, FaultyFiles::Mode::Crash}) {
    // The fault moves one file step later on each round. Once the hearing takes fewer steps than
    // faultAt, no fault was met, so the decision must stand and the loop ends.
    for (int faultAt = 1;; ++faultAt) {
      SCOPED_TRACE(std::string(mode == FaultyFiles::Mode::Crash ? "crash" : "failure") + " at step " +
                   std::to_string(faultAt));
      Court court({gwenAgainstMordred(0)}, 2);
      CourtRig& rig = court.rig;
      FaultyFiles files(faultAt, mode);
      rig.rs.files = &files;
      try {
        court.hold(" f ");
      } catch (const Crash&) {
      }
      // The rig's own files must be back before recovery, so that the faulty ones, which live for
      // this round alone, play no part in it. After recovery an empty docket marks the decision as
      // made, and the other three files must agree with it.
      rig.rs.files = rig.rs.ownFiles.get();
      recoverFileChanges(*rig.rs.files, rig.rs.dataPath(""));  // as the next call does first
      const bool decided = rig.docket().empty();
      EXPECT_EQ(rig.judgments().size(), decided ? 1u : 0u);
      EXPECT_EQ(rig.penalties().size(), decided ? 1u : 0u);
      EXPECT_EQ(rig.letters().size(), decided ? 1u : 0u);
      if (files.steps() < faultAt) {
        EXPECT_TRUE(decided);
        break;
      }
    }
  }
}

// Two cases for the King on day 9: a new one he fines the accuser for, and
// a guilty one he fines the accused for, 100 gold with half to Lady Gwen.
std::string courtKeys(const std::vector<DocketRecord>& docket) {
  // One space opens the court. A new case takes f and a pause; a voted one takes two pauses,
  // sentence 1, 100 gold, 50 percent and a pause, so the keys must follow the docket's order.
  std::string keys = " ";
  for (const DocketRecord& c : docket) keys += c.voteDay == kFiled ? "f " : "  1100\r50\r ";
  return keys;
}

TEST(MonarchCourtTest, AHangUpAtAnyPauseNeitherRepeatsNorLosesASentence) {
  const std::vector<DocketRecord> cases = {gwenAgainstMordred(5), pleaded(prosecuted(gwenAgainstMordred(0), 1), 8, 4, 1)};
  const std::string all = courtKeys(cases);
  // Of the 14 keys, f is the second and the last Enter the thirteenth. A sentence takes effect on
  // that very key, before the pause after it, so a hang-up at the pause must not undo it.
  const std::size_t firstDone = all.find('f') + 1;
  const std::size_t secondDone = all.rfind('\r') + 1;
  for (std::size_t typed = 0; typed <= all.size(); ++typed) {
    SCOPED_TRACE("hung up after " + std::to_string(typed) + " keys");
    Court court(cases, 9);
    CourtRig& rig = court.rig;
    rig.remote(false);
    const bool whole = callOnTheLine(rig, all, typed, [&] { holdCourt(rig.rs); });
    EXPECT_EQ(whole, typed == all.size());
    const std::size_t closed = (typed >= firstDone ? 1 : 0) + (typed >= secondDone ? 1 : 0);
    EXPECT_EQ(rig.docket().size(), 2 - closed);
    EXPECT_EQ(rig.judgments().size(), closed);
    EXPECT_EQ(rig.penalties().size(), closed);
    EXPECT_EQ(rig.letters().size(), closed);
    EXPECT_EQ(rig.noble("Gwen").vault, typed >= secondDone ? 150 : 100);

    // The second call gets keys for the cases still on the docket; if both were closed before the
    // hang-up there is nothing to hear. Either way the totals must match one unbroken hearing:
    // Gwen's 100 + 50 and the King's 1000 - 50.
    if (!whole && docketWaits(rig.rs)) {
      rig.playAs("Arthur");
      ASSERT_TRUE(callOnTheLine(rig, courtKeys(rig.docket()), 1000, [&] { holdCourt(rig.rs); }));
    }
    EXPECT_TRUE(rig.docket().empty());
    EXPECT_EQ(rig.judgments().size(), 2u);
    EXPECT_EQ(rig.penalties().size(), 2u);
    EXPECT_EQ(rig.letters().size(), 2u);
    EXPECT_EQ(rig.noble("Gwen").vault, 150);
    EXPECT_EQ(rig.noble("Arthur").purse, 950);
  }
}

}  // namespace
}  // namespace bm2
