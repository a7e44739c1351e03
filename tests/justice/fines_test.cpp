/*
 * Checks the paying of fines by running payFines on typed keys and reading back the screen, the
 * purses and the files. A rig writes a penalty list and seats Lord Mordred to pay, or King Arthur,
 * who gets a listing instead. Each payment taken must move gold from the purse to the King's
 * vault, lower the recorded balance, add a line to the log and send the King a letter. Scenarios
 * start from a fresh rig, because a payment changes both the players in memory and the files.
 */
#include "justice/fines.h"

#include <gtest/gtest.h>

#include <numeric>

#include "justice/court_rig.h"
#include "justice/hang_up.h"

namespace bm2 {
namespace {

using testing::callOnTheLine;
using testing::count;
using testing::CourtRig;

// The amount is narrowed to 16 bits, so a fine built here must stay within 32767. The date is
// counted from the rig's day 0, and `day` may be negative for an older fine.
PenaltyRecord fineOf(std::string name, int amount, int day = 0) {
  return {std::move(name), kFine, CourtRig::dayText(day), static_cast<std::int16_t>(amount)};
}

// Lord Mordred, with 1000 gold in his purse, comes to pay.
struct FinesRig : CourtRig {
  explicit FinesRig(const std::vector<PenaltyRecord>& list) {
    // An empty list writes nothing, so a test can start without a penalties file from the rig,
    // which differs from a file with no records.
    if (!list.empty()) {
      EXPECT_TRUE(rewritePenalties(rs, list));
    }
    playAs("Mordred");
    // Set after playAs, which copies Mordred from the roll into rs.player; set earlier, the gold
    // would land on Gawain.
    rs.player.purse = 1000;
  }
  const std::string& pay(std::string_view keys) {
    press(keys);
    payFines(rs);
    return console.shown;
  }
};

bool shows(const std::string& shown, std::string_view text) { return shown.find(text) != std::string::npos; }

TEST(FinesTest, APaymentGoesToTheCrownAndIsRecorded) {
  struct Case {
    std::string_view name;
    std::int32_t purse;
    std::string_view keys;
    int balance;  // -1: the fine is paid off
    int paid;
    std::string_view told;
  };
  // An amount above the debt is taken whole: 500 against 300 costs the payer 500. The two 70000
  // rows show that the typed number is not cut to 16 bits, where it would become 4464: the first
  // would then take too little, and the second would pass as less than the 50000 in the purse.
  // Zero changes nothing, while a negative sum or one beyond the purse earns a rebuke.
  const Case cases[] = {
      {"part of it", 1000, "100\r ", 200, 100, "Your payment is being recorded.  Your balance due is 200.\r\n"},
      {"all of it", 1000, "300\r ", -1, 300, "Your balance due is 0.\r\n"},
      {"more than owed", 1000, "500\r ", -1, 500, "Sorry, we cannot make change.  Thank you for the overpayment.\r\n"},
      {"a number read in full", 80000, "70000\r ", -1, 70000, "Thank you for the overpayment."},
      {"nothing", 1000, "0\r ", 300, 0, "Thou hast a fine of 300.  Thou hast 1000 gold pieces with thee.\r\n"},
      {"more than the purse", 1000, "1001\r ", 300, 0, "Thou art a Rogue and a Scoundrel!"},
      {"five digits past the purse", 50000, "70000\r ", 300, 0, "Thou art a Rogue and a Scoundrel!"},
      {"less than nothing", 1000, "-5\r ", 300, 0, "Away with thee!  Guards!  Guards!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FinesRig rig({fineOf("LORD MORDRED", 300)});
    rig.rs.player.purse = c.purse;
    EXPECT_TRUE(shows(rig.pay(c.keys), c.told)) << rig.console.shown;
    EXPECT_EQ(rig.rs.player.purse, c.purse - c.paid);
    EXPECT_EQ(rig.noble("Arthur").vault, 2000 + c.paid);
    // Paying off the sole record removes the file itself instead of leaving an empty one.
    if (c.balance < 0) {
      EXPECT_FALSE(std::filesystem::exists(rig.dir.path() / "bm2" / "penaltys.bml"));
    } else {
      EXPECT_EQ(rig.penalties(), std::vector<PenaltyRecord>{fineOf("LORD MORDRED", c.balance)});
    }
    const int before = 300;
    // An overpayment is reported as nothing owed: 300 - 500 gives -200, raised to 0.
    const int after = std::max(0, before - c.paid);
    EXPECT_EQ(rig.dir.read("door.log"),
              c.paid == 0 ? ""
                          : "Fine paid: Lord Mordred paid " + std::to_string(c.paid) + " gold of 300, and owes " +
                                std::to_string(after) + "\n");
    if (c.paid == 0) {
      EXPECT_TRUE(rig.letters().empty());
      continue;
    }
    EXPECT_EQ(rig.letters(),
              (std::vector<Message>{{"King Arthur", CourtRig::dayText(0),
                                     {"Lord Mordred", "hast made payment on a fine.",
                                      "Original balance: 300,  payment: " + std::to_string(c.paid),
                                      "Balance remaining due: " + std::to_string(after)},
                                     "King Arthur"}}));
  }
}

// The vault has room for 10 gold, so 90 of the 100 never reach the King; the payer's purse and
// fine still move by the full 100.
TEST(FinesTest, APaymentIntoAFullVaultStopsAtItsMost) {
  FinesRig rig({fineOf("LORD MORDRED", 300)});
  rig.noble("Arthur").vault = INT32_MAX - 10;
  rig.pay("100\r ");
  EXPECT_EQ(rig.noble("Arthur").vault, INT32_MAX);
  EXPECT_EQ(rig.rs.player.purse, 900);
  EXPECT_EQ(rig.penalties(), std::vector<PenaltyRecord>{fineOf("LORD MORDRED", 200)});
}

TEST(FinesTest, APaymentIntoAVaultInDebtLessensTheDebt) {
  FinesRig rig({fineOf("LORD MORDRED", 300)});
  rig.noble("Arthur").vault = -100;
  rig.pay("50\r ");
  EXPECT_EQ(rig.noble("Arthur").vault, -50);
  EXPECT_EQ(rig.rs.player.purse, 950);
}

// The third record is also Mordred's but is a banishment, so it must be neither asked about nor
// dropped. The fourth matches him despite its lower case.
TEST(FinesTest, EachFineIsAskedInTurnAndOthersRecordsAreKept) {
  const std::vector<PenaltyRecord> list = {fineOf("Lord Mordred", 300), fineOf("Lady Gwen", 500),
                                           {"Lord Mordred", kBanishedFromCamelot, CourtRig::dayText(0), 3},
                                           fineOf("lord mordred", 200)};
  {
    SCOPED_TRACE("both paid");
    FinesRig rig(list);
    EXPECT_EQ(count(rig.pay("300\r50\r "), "How much dost thou wish to pay this day? "), 2);
    EXPECT_EQ(rig.penalties(), (std::vector<PenaltyRecord>{list[1], list[2], fineOf("lord mordred", 150)}));
    EXPECT_EQ(rig.letters().size(), 2u);
  }
  {
    SCOPED_TRACE("a rebuke at the first leaves the second untouched");
    FinesRig rig(list);
    EXPECT_EQ(count(rig.pay("-1\r "), "How much dost thou wish to pay this day? "), 1);
    EXPECT_EQ(rig.penalties(), list);
    EXPECT_EQ(rig.rs.player.purse, 1000);
  }
  {
    SCOPED_TRACE("a rebuke at the second keeps the first payment");
    FinesRig rig(list);
    // After paying 300 the purse holds 700, so 9999 is refused; by then the first fine is already
    // gone from the list.
    rig.pay("300\r9999\r ");
    EXPECT_EQ(rig.penalties(), (std::vector<PenaltyRecord>{list[1], list[2], list[3]}));
    EXPECT_EQ(rig.rs.player.purse, 700);
  }
  {
    SCOPED_TRACE("a payment clears away fines of nothing, but paying nothing does not");
    // Gwen's fine of 0 falls out when a real payment rewrites the list; a payment of 0 leaves the
    // list as it stood.
    const std::vector<PenaltyRecord> nothingOwed = {fineOf("Lady Gwen", 0), fineOf("Lord Mordred", 300)};
    FinesRig nothingPaid(nothingOwed);
    nothingPaid.pay("0\r ");
    EXPECT_EQ(nothingPaid.penalties(), nothingOwed);
    FinesRig somePaid(nothingOwed);
    somePaid.pay("100\r ");
    EXPECT_EQ(somePaid.penalties(), std::vector<PenaltyRecord>{fineOf("Lord Mordred", 200)});
  }
}

TEST(FinesTest, AGoodCitizenOwesNothing) {
  for (const bool anyList : {false, true}) {
    SCOPED_TRACE(anyList ? "others owe" : "no list");
    FinesRig rig(anyList ? std::vector<PenaltyRecord>{fineOf("Lady Gwen", 500)} : std::vector<PenaltyRecord>{});
    EXPECT_TRUE(shows(rig.pay(" "), "Good citizen, there is no record of any fines levied upon thee.\r\n"));
  }
}

TEST(FinesTest, TheCrownSeesTheMoniesOwed) {
  // Lord Kay's record is a confinement, so it must stay out of the listing, and the 39-character
  // name is there to be cut short.
  FinesRig rig({fineOf("Lady Gwen", 500, -3), {"Lord Kay", kConfinedToCamelot, CourtRig::dayText(0), 2},
                fineOf("Lord " + std::string(34, 'M'), 75)});
  rig.playAs("Arthur");
  const std::string& shown = rig.pay(" ");
  EXPECT_TRUE(shows(shown, "Here is a listing of the monies owed to thee :\r\n"
                           "      Name                      Balance          Owed Since\r\n"
                           "      ~~~~                      ~~~~~~~          ~~~~~~~~~~\r\n"
                           "Lady Gwen                          500              12/19/26\r\n"
                           "Lord MMMMMMMMMMMMMMMMMMMMMMMMMMMM   75              12/22/26\r\n"));
  EXPECT_FALSE(shows(shown, "Lord Kay"));

  FinesRig none({{"Lord Kay", kConfinedToCamelot, CourtRig::dayText(0), 2}});
  none.playAs("Arthur");
  EXPECT_TRUE(shows(none.pay(" "), "Your Majesty, there are no unpaid fines on record.\r\n"));
}

TEST(FinesTest, AnEmptyListSweepsAwayTheOldFinesFile) {
  FinesRig rig({});
  rig.dir.write("bm2/penaltys.bml", "");
  rig.dir.write("bm2/fines.bml", "old");
  rig.pay(" ");
  EXPECT_FALSE(std::filesystem::exists(rig.dir.path() / "bm2" / "fines.bml"));
}

// What Lord Mordred types to pay every fine he still owes in full.
std::string keysToPayOff(const std::vector<PenaltyRecord>& list) {
  std::string keys;
  for (const PenaltyRecord& p : list)
    if (p.name == "Lord Mordred") keys += std::to_string(p.amount) + "\r";
  // The closing space answers the last pause, and alone it serves when nothing is owed.
  return keys + " ";
}

TEST(FinesTest, AHangUpAtAnyPausePaysEachCoinOnce) {
  const std::vector<PenaltyRecord> list = {fineOf("Lord Mordred", 300), fineOf("Lady Gwen", 500),
                                           fineOf("Lord Mordred", 200)};
  const std::string all = "100\r200\r ";
  // The fourth key ends the first payment and the eighth the second, so each letter must exist
  // from exactly that key on. The bound includes all.size(), which is the call with no hang-up.
  for (std::size_t typed = 0; typed <= all.size(); ++typed) {
    SCOPED_TRACE("hung up after " + std::to_string(typed) + " keys");
    FinesRig rig(list);
    rig.remote(false);
    callOnTheLine(rig, all, typed, [&] { payFines(rig.rs); });
    const auto owed = [&] {
      int sum = 0;
      for (const PenaltyRecord& p : rig.penalties())
        if (p.name == "Lord Mordred") sum += p.amount;
      return sum;
    };
    // Whatever left the purse has left the balances, and reached the crown.
    EXPECT_EQ(1000 - rig.rs.player.purse, 500 - owed());
    EXPECT_EQ(rig.noble("Arthur").vault - 2000, 1000 - rig.rs.player.purse);
    EXPECT_EQ(rig.letters().size(), (typed >= 4 ? 1u : 0u) + (typed >= 8 ? 1u : 0u));

    rig.playAs("Mordred");
    // The second call pays the remainder. Hung up after 4 keys, 100 is paid and 400 still owed, so
    // the purse ends at 1000 - 100 - 400 = 500, as it must for the other lengths.
    ASSERT_TRUE(callOnTheLine(rig, keysToPayOff(rig.penalties()), 1000, [&] { payFines(rig.rs); }));
    EXPECT_EQ(rig.penalties(), std::vector<PenaltyRecord>{list[1]});
    EXPECT_EQ(rig.rs.player.purse, 500);
    EXPECT_EQ(rig.noble("Arthur").vault, 2500);
  }
}

}  // namespace
}  // namespace bm2
