/*
 * Runs the status reports of a subject and of the monarch, and checks what the caller is shown,
 * what the player and the kingdom become, and what is left on disk. A test sets up the rig's state
 * and files, queues the keys for the pauses and questions, then runs the report, which reads and
 * changes that same state. Keys and files must be in place before the report starts. A second
 * report on the same rig begins with what the first one left, and several tests rest on that. The
 * byte-for-byte tests compare the whole stream sent to a remote caller.
 */
#include "camelot/status_report.h"

#include <gtest/gtest.h>

#include "crown/monarch_record.h"
#include "door/door_exit.h"
#include "text/fill.h"
#include "door/terminal.h"
#include "justice/court_records.h"
#include "realm/realm_rig.h"
#include "visit/new_day.h"
#include "entry/entry.h"

namespace bm2 {
namespace {

using testing::count;
using testing::RealmRig;
using testing::seedWhere;

// The rig's own day has to be this date, since most tests expect it in lastDate without setting
// rs.today. The rig's lastDate and the dates of the sentences are chosen around it, so moving it
// means moving them too.
constexpr const char* kToday = "12/22/26";

// Lord Gawain at his first report of the day, with no fiefs of his own
// (Ravensholm is Lord Kay's) and an empty penalty list.
struct StatusRig : RealmRig {
  StatusRig() {
    // The day's account is reckoned only when lastDate differs from today and doNotSave is off.
    // Tests that want no account change one of these two.
    rs.player.lastDate = "12/21/26";
    rs.firstVisit = true;
    rs.doNotSave = false;
    rs.kingdom.dragonHoard = 1000;
    rs.dragonSquare = *Location::parse("E4");
  }
  // The subject's report with enough keys for each of its pauses.
  void report() {
    // A report without penalty notices pauses three times and the notices add a pause of their
    // own, so six keys are enough for either.
    press("      ");
    subjectStatus(rs);
  }
  // Has to come before report(), which reads the list from disk, and only the first report of a
  // run does so.
  void filePenalties(const std::vector<PenaltyRecord>& penalties) {
    const std::vector<std::uint8_t> bytes = encodePenalties(penalties);
    dir.write("bm2/penaltys.bml", std::string(bytes.begin(), bytes.end()));
  }
  // Gives back records and not bytes, so a test can name the survivors. The vectors are compared
  // in order, so kept records must also stay in the order they were filed.
  std::vector<PenaltyRecord> penaltiesOnDisk() {
    const std::string bytes = dir.read("bm2/penaltys.bml");
    return decodePenalties(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }
};

TEST(SubjectStatusTest, TheDaysAccountsPayTheStipendAndTheKnights) {
  // The want fields hold the state after one report. deficit says whether he is told to settle
  // from his purse, and walkers is the number of knights he is told of, with 0 meaning that the
  // line is absent.
  struct Case {
    const char* name;
    std::uint16_t retinue;
    std::int32_t vault, purse;
    const char* lastDate;
    bool doNotSave;
    std::int32_t wantVault, wantPurse;
    std::uint16_t wantRetinue;
    bool deficit;
    int walkers;
  };
  // Where an account is due, the vault gains 200 and loses ten gold for each knight. With 25
  // knights that is 0 + 200 - 250 = -50, so five leave. A vault of -1 with twenty knights ends one
  // gold short, and the count is rounded up to one knight. Three knights and a vault of -500 end
  // at -330, which is worth 33 knights, so the loss is held to the three he has.
  const Case cases[] = {
      {"twenty knights break even", 20, 0, 0, "12/21/26", false, 0, 0, 20, false, 0},
      {"the vault pays", 30, 500, 7, "12/21/26", false, 400, 7, 30, false, 0},
      {"the purse settles the deficit", 30, 0, 100, "12/21/26", false, 0, 0, 30, true, 0},
      {"five knights walk out", 25, 0, 0, "12/21/26", false, 0, 0, 20, true, 5},
      {"a deficit of one gold costs a knight", 20, -1, 0, "12/21/26", false, 0, 0, 19, true, 1},
      {"more owed than knights leaves none, and he is told of the three", 3, -500, 0, "12/21/26", false, 0, 0, 0,
       true, 3},
      {"no second account on the same day", 25, 0, 0, kToday, false, 0, 0, 25, false, 0},
      {"no account while nothing may be saved", 25, 0, 0, "12/21/26", true, 0, 0, 25, false, 0},
      {"a negative vault left unsettled is cleared", 5, -40, 10, kToday, false, 0, 10, 5, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StatusRig rig;
    rig.rs.player.retinue = c.retinue;
    rig.rs.player.vault = c.vault;
    rig.rs.player.purse = c.purse;
    rig.rs.player.lastDate = c.lastDate;
    rig.rs.doNotSave = c.doNotSave;
    rig.report();
    EXPECT_EQ(rig.rs.player.vault, c.wantVault);
    EXPECT_EQ(rig.rs.player.purse, c.wantPurse);
    EXPECT_EQ(rig.rs.player.retinue, c.wantRetinue);
    // The date moves on in every row, even where doNotSave kept the account from being reckoned.
    EXPECT_EQ(rig.rs.player.lastDate, kToday);
    EXPECT_EQ(rig.shows("settle from thy purse"), c.deficit);
    const bool walked = c.walkers > 0;
    EXPECT_EQ(rig.shows(fill("and %d of thy knights walked out in disgust!", {c.walkers})), walked);
    // The closing balance is told only when nobody walked out.
    EXPECT_EQ(rig.shows("Thou hast in the vaults : "), !walked);
  }
}

// The caller's whole first report of the day, byte for byte: one fief, a
// stipend that just pays his twenty knights, and the dragon abroad.
TEST(SubjectStatusTest, TheWholeFirstReportOfTheDayReachesTheCallerAsWritten) {
  const std::string clear = "\x1b[2J\x1b[H";
  const auto colour = [](int c) { return colourSequence(c); };
  // A pause switches to colour 11, so whatever follows it in the expected text has to begin by
  // setting a colour again.
  const std::string pause = colour(11) + testing::pauseShown();
  struct Case {
    const char* name;
    bool hasFief;
    std::string fiefs;  // what the fiefs screen lists
  };
  // The line without fiefs adds up to 79: 20 blanks, 38 characters of text, two for the line break
  // and 19 blanks of padding. Reckoned without its break, the text would sit one column further
  // right.
  const Case cases[] = {
      {"one fief", true, "Ashby             D1    Tax accrued:    0    Knights:     4    Tax rate:  10\r\n"},
      // The centred line carries its own line break, so its blanks are
      // reckoned with it and the padding follows on a line of its own.
      {"no fiefs", false,
       "\r\n" + std::string(20, ' ') + "Thou hast no fiefs of thy own, m'Lord.\r\n" + std::string(19, ' ') +
           "\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StatusRig rig;
    rig.remote();
    rig.rs.player.vault = 0;
    // Ashby's four guards raise the army from 20 to 24 but draw no wages from him, so the accounts
    // at the end are the same in both rows.
    if (c.hasFief) rig.makeCity("D1", "Ashby", "Lord Gawain", 4);
    rig.report();
    const std::string army = c.hasFief ? "24" : "20";
    const std::string guarding = c.hasFief ? "4" : "0";
    // Three screens in order, each ended by a pause: the summary, the fiefs, then the accounts
    // with the dragon and his whereabouts. The vault closes at 0 + 200 - 200 = 0 and the purse is
    // not touched.
    const std::string want =
        clear + "\r\n\r\n" + colour(12) + testing::centred("Status of Lord Gawain") + "\r\n" + colour(14) +
        "\r\n" + colour(10) + "Thy army consists of       : " + army + "\r\n" +
        "Thy retinue consists of    : 20\r\n" + "Knights guarding thy fiefs : " + guarding + "\r\n" +
        "Royal Guards in Camelot    : 300\r\n" + "Thy potion inventory is    : 0\r\n" +
        "Moves remaining today      : 20\r\n" + "Jousts remaining today     : 12\r\n" + "\r\n" + colour(13) +
        testing::centred("Our Ruler is the Magnificent King Arthur!") + "\r\n" + pause + colour(9) + clear +
        testing::centred("Here be the fiefs of Lord Gawain") + testing::centred(std::string(61, '~')) + colour(15) +
        c.fiefs + pause + colour(15) + "\r\n" + "Gold pieces in the vault   :      0\r\n" +
        "Thy daily stipend is       :    200\r\n" + "Wages for thy retinue      :-   200\r\n" +
        "The royal army numbers     :    320\r\n" + "The palace guard numbers   :    300\r\n" +
        "The crown's tax rate is    :     10%\r\n" + "\r\n" + "Final balance in the Vault :      0\r\n" +
        "\r\n" + "Thou hast in the vaults : 0 pieces of gold.\r\n" +
        "Thou hast in thy purse  : 100 pieces of gold.\r\n" + "\r\n" + colour(140) +
        "The DRAGON is at E4\r\n\r\n" + colour(15) +
        testing::centred("Thou art at M5 which is the city of Camelot") + "\r\n" + pause + colour(15);
    EXPECT_EQ(rig.line->sent, want);
  }
}

TEST(SubjectStatusTest, TheSummaryCountsTheFiefsGuardsBeforeAnyDesert) {
  StatusRig rig;
  rig.rs.player.retinue = 7;
  // A subject has twenty moves a day, so 25 used would leave -5. The report shows 0 and brings the
  // stored count back to 20.
  rig.rs.player.movesUsed = 25;
  rig.rs.player.joustsToday = 4;
  rig.makeCity("C1", "Oakhaven", "Lord Gawain", 12, 20, 0, kLeadersSparedFlag);
  rig.makeCity("D1", "Ashby", "Lord Gawain", 4);
  // The first draw gives 1, and one is added to it, so two knights leave Oakhaven. The seed is
  // picked for the first draw only, so a new draw made earlier in the report would upset this
  // test.
  rig.rs.rng.seed(seedWhere([](Random& dice) { return dice.random(10) + 1 == 2; }));
  rig.report();
  // 7 in the retinue with 12 and 4 in the fiefs make 23, and 12 + 4 make 16. Both sums are taken
  // before the desertion, while the fiefs screen after it lists Oakhaven with 12 - 2 = 10.
  EXPECT_TRUE(rig.shows("Thy army consists of       : 23\r\n"));
  EXPECT_TRUE(rig.shows("Knights guarding thy fiefs : 16\r\n"));
  EXPECT_TRUE(rig.shows("Moves remaining today      : 0\r\n"));
  EXPECT_TRUE(rig.shows("Jousts remaining today     : 8\r\n"));
  EXPECT_EQ(rig.rs.player.movesUsed, 20);
  EXPECT_TRUE(rig.shows("2 of thy knights in Oakhaven hath disappeared!"));
  EXPECT_EQ(rig.square("C1").guards, 10);
  // A spared city shows its whole rate, a plundered one half.
  EXPECT_TRUE(rig.shows("Oakhaven          C1    Tax accrued:    0    Knights:    10    Tax rate:  20\r\n"));
  EXPECT_TRUE(rig.shows("Ashby             D1    Tax accrued:    0    Knights:     4    Tax rate:  10\r\n"));
  EXPECT_TRUE(rig.shows("The DRAGON is at E4"));
}

TEST(SubjectStatusTest, TheSweepFreesTheKingdomsUnheldAndUnguardedCities) {
  StatusRig rig;
  // The last numbers are the guards, the tax rate and the coffers. Most cities start with 30 in
  // the coffers, so that a freed one can be seen to lose them and Keepsake to hold on to them.
  rig.makeCity("C1", "Nobodys", "", 5, 20, 30);
  rig.makeCity("C2", "Bare", "Lord Bors", 0, 20, 30);
  rig.makeCity("C3", "Crownland", "Lord Arthur", 9, 20, 30);  // the monarch holds no fiefs
  rig.makeCity("C4", "Lair", "The Dragon", kDragonGuards, 20, 0);
  rig.makeCity("C5", "Lostholm", "Lord Gawain", 1, 20, 30, kLeadersSparedFlag);
  rig.makeCity("C6", "Keepsake", "Lord Kay", 6, 20, 30);
  rig.makeCity("C7", "Slainhold", "The Dragon", 0, 20, 30);  // where the dragon was slain
  // Lostholm's one knight deserts on the first report of his day.
  rig.rs.rng.seed(seedWhere([](Random& dice) { return dice.random(10) + 1 == 2; }));
  rig.report();
  struct Want {
    const char* where;
    const char* owner;
    std::int16_t guards, coffers;
  };
  // C5 shows the order of the steps: the desertion empties it first, and the sweep then finds it
  // unguarded and frees it in the same report. C4 and C7 both belong to the dragon and differ in
  // their guards, so it is the empty garrison that frees C7. M5 must stay the King's although his
  // other holding, C3, is taken.
  const Want wants[] = {
      {"C1", "", 0, 0},          {"C2", "", 0, 0},           {"C3", "", 0, 0},
      {"C4", "The Dragon", kDragonGuards, 0}, {"C5", "", 0, 0}, {"C6", "Lord Kay", 6, 30},
      {"C7", "", 0, 0},          {"M5", "King Arthur", 300, 0},
  };
  for (const Want& w : wants) {
    SCOPED_TRACE(w.where);
    EXPECT_EQ(rig.square(w.where).city->owner, w.owner);
    EXPECT_EQ(rig.square(w.where).guards, w.guards);
    EXPECT_EQ(rig.square(w.where).city->coffers, w.coffers);
  }
  // Only the one knight there was is said to have gone.
  EXPECT_TRUE(rig.shows("1 of thy knights in Lostholm hath disappeared!"));
  EXPECT_TRUE(rig.shows("** The peasants hath retaken Lostholm!"));
}

TEST(SubjectStatusTest, AQueensOwnFiefsAreSweptAsAKingsAre) {
  StatusRig rig;
  rig.arthurRecord().name = "Guinevere";
  // Without this flag the monarch's title is Queen, and the owner's name below has to match it.
  // Nine guards make sure that the city is freed for its owner and not for want of a garrison.
  rig.arthurRecord().flags &= ~kMaleFlag;
  rig.makeCity("C1", "Queensmead", "Queen Guinevere", 9, 20, 30);
  rig.report();
  EXPECT_EQ(rig.square("C1").city->owner, "");
  EXPECT_EQ(rig.square("C1").guards, 0);
}

TEST(SubjectStatusTest, NoFiefsNoDesertionsAfterTheFirstReportOfTheDay) {
  StatusRig rig;
  rig.rs.firstVisit = false;
  rig.rs.player.lastDate = kToday;
  rig.makeCity("C1", "Oakhaven", "Lord Gawain", 1, 20, 0, kLeadersSparedFlag);
  // A draw of 0 would still cost one knight, which is all that Oakhaven has. The guard left
  // standing therefore shows that no desertion was worked out at all.
  rig.rs.rng.seed(seedWhere([](Random& dice) { return dice.random(10) == 0; }));
  rig.report();
  EXPECT_EQ(rig.square("C1").guards, 1);
  EXPECT_FALSE(rig.shows("hath disappeared"));
  EXPECT_TRUE(rig.rs.courtNotice);  // heard already today

  StatusRig none;
  none.report();
  EXPECT_TRUE(none.shows("Thou hast no fiefs of thy own, m'Lord."));
  EXPECT_FALSE(none.rs.courtNotice);  // the court's notice is due on his first report
}

TEST(SubjectStatusTest, SentencesTakeEffectAndExpiredOnesLeaveTheList) {
  StatusRig rig;
  // The day of the sentence counts as its first. Three days from 12/20 cover the 20th, 21st and
  // 22nd and are still in force today, while three from 12/19 ended on the 21st. The last number
  // is a count of days, except for a fine, where it is gold. The first name is in small letters
  // and must still be taken for Lord Gawain.
  const std::vector<PenaltyRecord> filed = {
      {"lord gawain", kBanishedFromCamelot, "12/20/26", 3},  // day 3 of 3: in force
      {"Lord Gawain", kConfinedToCamelot, "12/19/26", 3},    // over today
      {"Lord Gawain", kFine, "1/1/26", 250},                 // a fine never expires
      {"Lord Gawain", kBanishedFromGame, "12/10/26", 5},     // over
      {"Lord Kay", kConfinedToCamelot, "12/1/26", 2},        // someone else's, over
      {"Lord Kay", kBanishedFromCamelot, kToday, 1},         // someone else's, in force
      {"Lord Gawain", 'x', kToday, 9},                       // a letter the court never writes
  };
  rig.filePenalties(filed);
  rig.rs.player.flags |= kConfinedFlag;  // last visit's sentence, since served
  rig.report();
  // The flags are worked out afresh from the list: the banishment in force is set, and the old
  // confinement is cleared because the only one filed is over.
  EXPECT_NE(rig.rs.player.flags & kBanishedFlag, 0);
  EXPECT_EQ(rig.rs.player.flags & kConfinedFlag, 0);
  // Once the list has been read this goes off, and the confinement filed further down never
  // reaches his flags.
  EXPECT_FALSE(rig.rs.penaltyCheck);
  // Expired sentences go whoever they belong to, so Kay's old one is dropped on Gawain's visit.
  // The record with the unknown letter is kept and costs one line in the log.
  EXPECT_EQ(rig.penaltiesOnDisk(), (std::vector<PenaltyRecord>{filed[0], filed[2], filed[5], filed[6]}));
  EXPECT_FALSE(rig.dir.read("bm2/penaltys.new").size());
  const std::string told =
      "Thou wast banished from Camelot for 3 days from 12/20/26.\r\n"
      "Thou wast confined to Camelot for 3 days from 12/19/26.\r\n"
      "Thy confinement is now over.  Thou art free to leave Camelot.\r\n"
      "You owe 250 gold pieces for a fine which was levied on 1/1/26.\r\n"
      "Thou wast ostracized from the game on 12/10/26 for a period of 5 days.\r\n"
      "Thy sentence is complete, welcome back to Brandmere!\r\n"
      "\r\n";
  EXPECT_TRUE(rig.shows(told));
  EXPECT_EQ(count(rig.log(), "Bug in penaltys.bml."), 1);
  EXPECT_TRUE(rig.shows("By Royal Decree, thou mayest not remain in Camelot!"));

  // Once a run: the next report reads no list.
  rig.filePenalties({{"Lord Gawain", kConfinedToCamelot, kToday, 5}});
  rig.report();
  EXPECT_EQ(rig.rs.player.flags & kConfinedFlag, 0);
}

TEST(SubjectStatusTest, AListWithNothingExpiredIsLeftUntouchedAndAnEmptiedOneGoes) {
  StatusRig kept;
  // A fine does not expire and this one is another noble's, so there is nothing to purge and
  // nothing to tell him.
  kept.filePenalties({{"Lord Kay", kFine, "1/1/26", 100}});
  const std::string before = kept.dir.read("bm2/penaltys.bml");
  kept.report();
  EXPECT_EQ(kept.dir.read("bm2/penaltys.bml"), before);
  EXPECT_EQ(count(kept.console.shown, "Press a Key"), 3);  // no notice for him, no pause for it

  StatusRig emptied;
  emptied.filePenalties({{"Lord Kay", kBanishedFromCamelot, "12/1/26", 1}});
  emptied.report();
  // Purging the last record removes the file itself, so no empty list is left behind.
  EXPECT_FALSE(emptied.rs.files->exists(emptied.rs.dataPath("penaltys.bml")));
}

TEST(SubjectStatusTest, AHangUpWhileTheSentencesAreReadKeepsTheListAsPurged) {
  StatusRig rig;
  rig.remote(false);
  const std::vector<PenaltyRecord> filed = {{"Lord Gawain", kConfinedToCamelot, "12/1/26", 2},
                                            {"Lord Gawain", kBanishedFromCamelot, kToday, 4}};
  rig.filePenalties(filed);
  // The carrier has to drop after the notices are shown and before a key answers them, so that the
  // report is cut short at that very point.
  rig.line->setCarrier(0.5, false);  // gone before the notices' pause is answered
  EXPECT_TRUE(playTheCall(rig.rs, [&] { rig.report(); }));
  EXPECT_TRUE(rig.shows("Thou wast banished from Camelot for 4 days"));
  // The served confinement is gone from the disk and the banishment is still there, though he
  // never got past the notices. A purge that was saved only at the end of the report would fail
  // here.
  EXPECT_EQ(rig.penaltiesOnDisk(), (std::vector<PenaltyRecord>{filed[1]}));
}

TEST(SubjectStatusTest, AConfinedNobleIsBroughtBackFromWhereverHeStands) {
  // B3 is Ravensholm, another lord's city, so standing in a city does not spare him the journey.
  for (const char* where : {"B3", "H7"}) {
    SCOPED_TRACE(where);
    StatusRig rig;
    rig.rs.player.location = *Location::parse(where);
    rig.filePenalties({{"Lord Gawain", kConfinedToCamelot, kToday, 5}});
    rig.report();
    EXPECT_EQ(rig.rs.player.location, kCamelot);
    EXPECT_TRUE(rig.shows("By Royal Decree, thou art confined to Camelot!"));
    // The closing line must already name M5, so he has to be moved before his whereabouts are
    // told.
    EXPECT_TRUE(rig.shows("Thou art at M5 which is the city of Camelot"));
  }
}

TEST(SubjectStatusTest, TheStipendIsPaidOnceADayHoweverOftenHeLooks) {
  StatusRig rig;
  rig.rs.player.retinue = 10;  // 100 in wages against the 200 stipend
  rig.rs.player.vault = 0;
  const char* days[] = {"12/20/26", "12/21/26", "12/22/26"};
  // The first of these days is earlier than the rig's lastDate of 12/21/26 and still pays. The
  // account depends on the two dates being different, not on which is later.
  for (const char* day : days) {
    rig.rs.today = day;
    rig.rs.firstVisit = true;
    rig.report();
    rig.report();  // S in Camelot later the same day
  }
  // Each day adds 200 - 100 = 100 once, which makes 300 over three days. Paying at all six reports
  // would give 600.
  EXPECT_EQ(rig.rs.player.vault, 300);
  EXPECT_EQ(count(rig.console.shown, "Thy daily stipend is       :    200"), 3);
}

// King Gawain on his throne, Kay the only other noble.
struct ThroneRig : StatusRig {
  ThroneRig() {
    crown();
    // The title word and Camelot's owner have to agree with the crowned player. The wizard flag is
    // set here so that a test can see the report clear it.
    rs.monarchTitleWord = "King";
    rs.kingdom.counties[kCamelotIndex].city->owner = "King Gawain";
    rs.player.flags |= kWizardConsultedFlag;
  }
};

TEST(MonarchStatusTest, TheRoyalGuardIsPaidForEveryDayUnpaid) {
  // For Camelot the coffers field holds the number of days for which wages are owed, and days is
  // written there. loyal says whether he is told of the twenty guards who stayed.
  struct Case {
    const char* name;
    std::int16_t days;
    std::uint16_t retinue;
    std::int16_t guard;
    std::int32_t vault, purse;
    std::int32_t wantVault, wantPurse;
    std::uint16_t wantRetinue;
    std::int16_t wantGuard;
    bool loyal;
    int walkedOut;  // as he is told: the knights who really left
  };
  // Wages are days times ten gold for every knight in the retinue and the guard, so the first row
  // owes 3 * 50 * 10 = 1500. The third owes 900 against a purse of 250, and the missing 650 costs
  // 65 knights: the retinue's ten first, then 55 of the guard. Where twelve guards stood the guard
  // is brought up to twenty, and only the five of the retinue are told as lost. With no days owed,
  // a purse of -30 is still cleared to 0.
  const Case cases[] = {
      {"three days owed 1500", 3, 10, 40, 2000, 50, 500, 50, 10, 40, false, 0},
      {"the purse makes up the vault", 1, 10, 40, 100, 450, 0, 50, 10, 40, false, 0},
      {"the retinue walks out first", 1, 10, 80, 0, 250, 0, 0, 0, 25, false, 65},
      {"twenty guards always stay", 2, 0, 30, 0, 0, 0, 0, 0, 20, true, 10},
      {"a debt of 159 knights costs the 47 he has above the loyal twenty", 3, 37, 30, 0, 420, 0, 0, 0, 20, true, 47},
      {"a guard already below twenty loses none", 1, 5, 12, 0, 0, 0, 0, 0, 20, true, 5},
      {"nothing owed, nothing paid", 0, 10, 40, 0, -30, 0, 0, 10, 40, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThroneRig rig;
    rig.rs.kingdom.counties[kCamelotIndex].city->coffers = c.days;
    rig.rs.kingdom.counties[kCamelotIndex].guards = c.guard;
    rig.rs.player.retinue = c.retinue;
    rig.rs.player.vault = c.vault;
    rig.rs.player.purse = c.purse;
    // One key for the first pause, n to keep the throne, and one for the last pause.
    rig.press(" n ");
    monarchStatus(rig.rs);
    EXPECT_EQ(rig.rs.player.vault, c.wantVault);
    EXPECT_EQ(rig.rs.player.purse, c.wantPurse);
    EXPECT_EQ(rig.rs.player.retinue, c.wantRetinue);
    EXPECT_EQ(rig.rs.kingdom.counties[kCamelotIndex].guards, c.wantGuard);
    // The days owed go back to 0 even when the wages could not be met, so what was left unpaid is
    // not charged again.
    EXPECT_EQ(rig.rs.kingdom.counties[kCamelotIndex].city->coffers, 0);
    EXPECT_EQ(rig.shows("twenty loyal guards have remained"), c.loyal);
    EXPECT_EQ(rig.shows(fill("and %d of thy knights walked out in disgust!", {c.walkedOut})), c.walkedOut != 0);
    EXPECT_EQ(rig.shows("walked out in disgust!"), c.walkedOut != 0);
    EXPECT_EQ(rig.shows("Wages for thy knights for"), c.days != 0);
    EXPECT_EQ(rig.rs.player.flags & kWizardConsultedFlag, 0);
    EXPECT_TRUE(isMonarch(rig.rs.player));
  }
  ThroneRig owed;
  owed.rs.kingdom.counties[kCamelotIndex].city->coffers = 3;
  owed.rs.kingdom.counties[kCamelotIndex].guards = 40;
  owed.rs.player.retinue = 10;
  owed.rs.player.vault = 2000;
  owed.press(" n ");
  monarchStatus(owed.rs);
  EXPECT_TRUE(owed.shows("Wages for thy knights for 3 days is :-  1500\r\n"));
  EXPECT_TRUE(owed.shows("There are 10 knights in thy retinue.\r\nThou hast 40 knights defending Camelot.\r\n"));
}

// The King's whole report, byte for byte, with his wages paid from the
// vault, and unpaid with every knight but the loyal twenty gone.
TEST(MonarchStatusTest, TheWholeReportReachesTheCallerAsWritten) {
  const std::string clear = "\x1b[2J\x1b[H";
  const auto colour = [](int c) { return colourSequence(c); };
  const std::string pause = colour(11) + testing::pauseShown();
  struct Case {
    const char* name;
    std::uint16_t retinue;
    std::int16_t guard, days;
    std::int32_t vault, purse;
    std::string standing, wages;
  };
  // The standing is told before the wages are taken, so it shows the guard and the vault as he
  // left them, but a purse of -5 already reads 0. In the second row 26 knights are owed 260 gold
  // with nothing to pay it, and only one from the retinue and five from the guard may go.
  const Case cases[] = {
      {"paid from the vault", 10, 40, 2, 1000, 50,
       "There are 10 knights in thy retinue.\r\nThou hast 40 knights defending Camelot.\r\n"
       "Thou hast set the tax rate at 10 percent.\r\nThou hast a purse of 50 gold coins.\r\n"
       "Thou hast 1000 gold coins in the vault.\r\n",
       "The Palace Guard and the Royal Retinue are paid ten gold pieces per day.\r\n"
       "Wages for thy knights for 2 days is :-  1000\r\nFinal balance in the Vault :      0\r\n"},
      {"unpaid", 1, 25, 1, 0, -5,
       "There is 1 knight in thy retinue.\r\nThou hast 25 knights defending Camelot.\r\n"
       "Thou hast set the tax rate at 10 percent.\r\nThou hast a purse of 0 gold coins.\r\n"
       "Thou hast 0 gold coins in the vault.\r\n",
       "The Palace Guard and the Royal Retinue are paid ten gold pieces per day.\r\n"
       "Wages for thy knights for 1 day is :-   260\r\n"
       "Thou hast a deficit in the vaults, therefore thou must settle from thy purse.\r\n\r\n"
       "Thou hast not enough gold to pay all thy knights!\r\nThe royal vaults are empty, thy purse is empty,\r\n"
       "and 6 of thy knights walked out in disgust!\r\n"
       "Despite the lack of wages, twenty loyal guards have remained to defend Camelot\r\n"
       "from the forces of anarchy, urging you to act lest the city be forfeit.\r\n"
       "Thy retinue is now 0 and thy palace guard is 20\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThroneRig rig;
    rig.remote();
    County& camelot = rig.rs.kingdom.counties[kCamelotIndex];
    camelot.city->coffers = c.days;
    camelot.guards = c.guard;
    rig.rs.player.retinue = c.retinue;
    rig.rs.player.vault = c.vault;
    rig.rs.player.purse = c.purse;
    rig.rs.player.potions = 3;
    // The monarch has thirty moves where a subject has twenty, so 4 used leave 26. The twelve
    // jousts are the same for both, and 1 used leaves 11.
    rig.rs.player.movesUsed = 4;
    rig.rs.player.joustsToday = 1;
    rig.press(" n ");
    monarchStatus(rig.rs);
    const std::string want =
        clear + "\r\n\r\n" + colour(9) + testing::centred("Status of the Royal Guard of") +
        testing::centred("King Gawain") + "\r\n" + colour(10) + c.standing +
        "Thou hast collected 3 presently useless potions.\r\n" +
        "Thou hast 26 moves and 11 jousts remaining this day.\r\n" + "\r\n" + colour(140) +
        "\r\nThe DRAGON is at E4\r\n" + pause + colour(11) + c.wages + colour(15) +
        "Dost thou wish to abdicate the throne?  (Y/N)  n\r\n\r\n" + "\r\n" + "Thou art in M5\r\n" +
        "Which is the city of Camelot\r\n" + "\r\n" + pause + colour(15);
    EXPECT_EQ(rig.line->sent, want);
  }
}

TEST(MonarchStatusTest, WagesOwedForDaysWithoutHimAreSettledAtOnce) {
  ThroneRig rig;
  rig.rs.kingdom.counties[kCamelotIndex].guards = 40;
  rig.rs.player.retinue = 10;
  rig.rs.player.vault = 10000;
  // Three turnovers on three mornings, none of them begun by the King.
  for (const char* day : {"12/20/26", "12/21/26", "12/22/26"}) {
    rig.rs.today = day;
    newDay(rig.rs);
  }
  rig.press(" n ");
  monarchStatus(rig.rs);
  EXPECT_TRUE(rig.shows("Wages for thy knights for 3 days is :-  1500\r\n"));
  EXPECT_EQ(rig.rs.player.vault, 8500);
  EXPECT_EQ(rig.rs.kingdom.counties[kCamelotIndex].city->coffers, 0);
}

TEST(MonarchStatusTest, AbdicationCrownsTheRichestOtherNobleAndLiftsHisSentence) {
  ThroneRig rig;
  Player& kay = rig.addNoble("Kay", true, *Location::parse("H7"), 10);
  kay.flags |= kBanishedFlag | kConfinedFlag;
  Player& bors = rig.addNoble("Bors", true, *Location::parse("H7"), 5);
  // A knight is reckoned at twenty gold. Bors has 150 and five knights, which makes 250, and Kay's
  // 200 and 60 come to 260, so Kay wins only if the guards of his fief are counted.
  bors.purse = 150;  // 250 to Kay's 200 and the 60 of Ravensholm's three guards
  rig.arthurRecord().purse = 150;
  rig.arthurRecord().retinue = 0;
  rig.arthurRecord().vault = 0;
  rig.rs.player.purse = 100000;  // the richest of all, and the one abdicating
  rig.filePenalties({{"Lord Kay", kBanishedFromCamelot, kToday, 9}});
  rig.rs.kingdom.counties[kCamelotIndex].city->taxRate = 25;
  // The two y keys answer the question and its confirmation, and the blanks answer the pauses
  // around them.
  rig.press(" yy  ");
  monarchStatus(rig.rs);
  EXPECT_FALSE(isMonarch(rig.rs.player));
  // The checks below read this entry as the new King, so the test stops here if the crown went
  // elsewhere.
  ASSERT_TRUE(isMonarch(rig.rs.players[1]));
  EXPECT_EQ(rig.rs.players[1].name, "Kay");
  EXPECT_EQ(rig.rs.players[1].flags & (kBanishedFlag | kConfinedFlag), 0);
  EXPECT_EQ(rig.rs.kingdom.counties[kCamelotIndex].city->owner, "King Kay");
  EXPECT_EQ(readRulersRoll(rig.rs), (std::vector<MonarchRecord>{{"King Kay", kToday}}));
  // Kay's sentence was the only record, so lifting it removes the file as well as the flags on his
  // record.
  EXPECT_FALSE(rig.rs.files->exists(rig.rs.dataPath("penaltys.bml")));
  EXPECT_TRUE(rig.shows("Are you SURE you want to abdicate? (Y/N) y\r\n\r\n"
                        "Please be patient while the government is thrown into turmoil.\r\n"
                        "The following message hast been posted:\r\n"));
  EXPECT_TRUE(rig.shows("Thou art in M5\r\nWhich is the city of Camelot\r\n"));
  // The old King starts over as a noble; the palace keeps twenty guards and
  // Kay's three from Ravensholm, and the crown's tax is ten percent again.
  const Player& former = rig.rs.player;
  // These are the figures of a new start: nothing of the 100000 gold in his purse goes with him.
  EXPECT_EQ(former.retinue, 20);
  EXPECT_EQ(former.purse, 200);
  EXPECT_EQ(former.vault, 100);
  EXPECT_EQ(former.potions, 0);
  EXPECT_EQ(rig.rs.titleWord, "Lord");
  EXPECT_EQ(rig.rs.kingdom.counties[kCamelotIndex].guards, 23);
  EXPECT_EQ(rig.rs.kingdom.counties[kCamelotIndex].city->taxRate, 10);
  EXPECT_EQ(rig.square("B3").city->owner, "");
  EXPECT_EQ(rig.rs.players[1].location, kCamelot);
  EXPECT_EQ(rig.rs.players[1].lastDate, kToday);
}

TEST(MonarchStatusTest, AbdicationWithNoOneToSucceedIsRefused) {
  ThroneRig rig;
  // Without other players there is no one to choose from. He must keep the crown although he
  // answers y twice, and no new reign may be entered in the rulers' roll.
  rig.rs.players.clear();  // the crown is the whole roll
  rig.press(" yy  ");
  monarchStatus(rig.rs);
  EXPECT_TRUE(isMonarch(rig.rs.player));
  EXPECT_EQ(rig.rs.monarch, MonarchRef::currentPlayer());
  EXPECT_TRUE(rig.shows("There is no noble in all the kingdom to take up thy crown"));
  EXPECT_TRUE(readRulersRoll(rig.rs).empty());
}

}  // namespace
}  // namespace bm2
