/*
 * Checks what the realm's money handling does to a noble's record and what it tells the caller:
 * the tax taken on leaving Camelot, the monarch's choice of a tax rate, and the division of gold
 * between vault and purse. A test sets fields on a fresh rig, queues the keystrokes, makes one
 * call, and then compares the records, Camelot's square at M5 and the shown text. The keys have to
 * be queued first, because the called function reads them while it runs. The tables build a new
 * rig for each row, so no balance carries over into the next.
 */
#include "camelot/treasury.h"

#include <gtest/gtest.h>

#include <regex>

#include "realm/realm_rig.h"

namespace bm2 {
namespace {

using testing::RealmRig;
using testing::seedWhere;

// A line of the taxman's inventory: the label to 65 columns, the value in 6.
std::string inventoryLine(std::string label, std::string value) {
  label.resize(65, ' ');
  // The value may have at most 6 characters: the subtraction is unsigned, so a longer one would
  // wrap round to an enormous run of blanks.
  return label + std::string(6 - value.size(), ' ') + value + "\r\n";
}

// Lord Gawain with a vault of 1000, a purse of 100 and 20 knights leaves
// Camelot, taxed at 10 percent.
void countTheHoldings(RealmRig& rig, std::string_view pauses = " ") {
  // The vault counts at half its worth and a knight at 10 gold, so the holdings come to 500 + 200
  // + 100 = 800, and a tenth of that is the 80 gold both inventory tests look for.
  rig.square("M5").city->taxRate = 10;
  rig.rs.player.vault = 1000;
  rig.rs.player.purse = 100;
  rig.rs.player.retinue = 20;
  // One key for each pause the taxman makes; a caller whose screen fills sooner has to pass more.
  rig.press(pauses);
  payTaxman(rig.rs);
}

// The inventory is compared as one block, so a shifted column or a lost line end fails as surely
// as a wrong sum.
TEST(TaxmanTest, InventoryListsEachHoldingInItsColumns) {
  RealmRig rig;
  countTheHoldings(rig);
  // Padded to 64 because the total below takes 7 columns: 64 + 7 ends at column 71, the same as 65
  // + 6 in the lines above it.
  std::string taxLine = "Thy tax is 80 gold pieces, based on a total of          ";
  taxLine.resize(64, ' ');
  const std::string want = "Thou hast the following wealth:\r\n" +
                           inventoryLine("In the vault, 1000 gold pieces taxed at half rate make ", "500") +
                           inventoryLine("Thy retinue of 20 knights measured at 10 GPs each is worth ", "200") +
                           "The contents of thy purse amount to                                 100\r\n"
                           "                                                               ~~~~~~~~~\r\n" +
                           taxLine + "    800\r\n\r\n";
  EXPECT_NE(rig.console.shown.find(want), std::string::npos) << rig.console.shown;
  EXPECT_TRUE(rig.shows("King's guard led by a ruthless scoundrel"));
  EXPECT_TRUE(rig.shows("10%, so let us now make an inventory"));
  EXPECT_TRUE(rig.shows("Have a pleasant journey!"));
}

TEST(TaxmanTest, OnFortyColumnsEachFigureStaysOnItsLabelsLine) {
  RealmRig rig;
  rig.rs.player.flags |= kNarrowScreenFlag;
  rig.rs.lineLength = 40;
  countTheHoldings(rig, "  ");  // at 40 columns the taxman's speech and count fill more than a screen
  // The labels wrap at 31 columns, every figure ends under the rule.
  const std::string want =
      "Thou hast the following wealth:\r\n"
      "In the vault, 1000 gold pieces\r\n"
      "taxed at half rate make             500\r\n"
      "Thy retinue of 20 knights\r\n"
      "measured at 10 GPs each is\r\n"
      "worth                               200\r\n"
      "The contents of thy purse\r\n"
      "amount to                           100\r\n"
      "                              ~~~~~~~~~\r\n"
      "Thy tax is 80 gold pieces,\r\n"
      "based on a total of                 800\r\n\r\n";
  // The screen's pause comes in the middle of the count: without it, the
  // count stands as it is.
  const std::string shown =
      std::regex_replace(rig.console.shown, std::regex(" *<<\\*>> Press a Key <<\\*>>\r *\r"), "");
  // The pattern takes out the prompt together with the blanks before it and the return, blanks,
  // return that wipe it from the line. What is left must hold the whole count unbroken.
  EXPECT_NE(shown.find(want), std::string::npos) << shown;
  // This looks at the text as it was shown, to see the taxman's speech broken to the narrow width
  // as well.
  EXPECT_TRUE(rig.shows("As you attempt to leave Camelot, you are\r\naccosted by a platoon of the\r\n"))
      << rig.console.shown;
}

// The tax is drawn from the vault first, then the purse, then the knights, and the potions come
// last. Each row stops the collection at a different point and checks both what the noble keeps
// and what the crown receives.
TEST(TaxmanTest, CollectsFromVaultPurseKnightsAndPotionsInTurn) {
  // How the draw over the potions is to fall. kNoDraw leaves the rig's generator as it is, for
  // rows whose outcome does not hang on that draw.
  enum Potions { kNoDraw, kHidden, kDropped };
  // Rows are filled by position, so the order of these fields must match the tables' columns. The
  // want fields are what the noble is left with, the crown fields what Arthur's record holds
  // afterwards.
  struct Case {
    std::string_view name;
    std::int16_t rate;
    std::int32_t vault, purse;
    std::uint16_t retinue, potions;
    int fiefs, refusing;
    Potions draw;
    std::int16_t guard;
    std::int32_t wantVault, wantPurse;
    std::uint16_t wantRetinue, wantPotions;
    std::int32_t crownVault, crownPurse;
    std::uint16_t crownPotions;
    // Knights taken for tax join Camelot's guard, which stops at 32767: from 50 two knights make
    // 52, but from 32766 the second is lost to the count although the noble still gives him up.
    std::int16_t wantGuard;
    std::string_view said;
  };
  // In "the purse pays the rest" the holdings are 100 / 2 + 300 = 350 and half of that is 175; the
  // vault gives its 100 and the purse the other 75, leaving 225. In "eleven more owed" they are 8
  // + 30 = 38, taxed at 19; the purse gives 8, and the 11 still due cost two knights, since a part
  // of 10 takes a whole one. With one fief of two refusing tribute, a tax of 50 grows by half to
  // 75.
  const Case cases[] = {
      {"the vault covers it", 10, 1000, 100, 20, 0, 0, 0, kNoDraw, 50, 920, 100, 20, 0, 80, 0, 0, 50,
       "The tax will be deducted from thy account in the King's vaults."},
      {"the vault covers it exactly", 50, 100, 150, 0, 0, 0, 0, kNoDraw, 50, 0, 150, 0, 0, 100, 0, 0, 50,
       "The tax will be deducted"},
      {"the purse pays the rest", 50, 100, 300, 0, 0, 0, 0, kNoDraw, 50, 0, 225, 0, 0, 100, 75, 0, 50,
       "Thou hast now no money in the vault, and 225 gold pieces in thy purse."},
      {"eleven more owed takes two knights", 50, 0, 8, 3, 0, 0, 0, kNoDraw, 50, 0, 0, 1, 0, 0, 8, 0, 52,
       "Thou hast now no money, and 1 knight in thy retinue."},
      {"a full royal guard takes no more", 50, 0, 8, 3, 0, 0, 0, kNoDraw, 32766, 0, 0, 1, 0, 0, 8, 0, 32767,
       "So we must impress some of your knights"},
      {"a lone knight cannot hide the potions", 50, 0, 0, 1, 3, 0, 0, kNoDraw, 50, 0, 0, 0, 1, 0, 0, 2, 51,
       "Thou now hast no money, no retinue, and 1 potion."},
      {"a dropped potion gives the rest away", 10, 0, 0, 20, 5, 0, 0, kDropped, 50, 0, 0, 17, 4, 0, 0, 0, 53,
       "[KLUTZ]"},
      {"alert knights hide the potions", 10, 0, 0, 20, 5, 0, 0, kHidden, 50, 0, 0, 18, 5, 0, 0, 0, 52,
       "[ALERTGUARDS]"},
      {"two knights are enough to hide them", 10, 0, 0, 2, 5, 0, 0, kHidden, 50, 0, 0, 1, 5, 0, 0, 0, 51,
       "[ALERTGUARDS]"},
      {"half the fiefs refuse tribute", 10, 1000, 0, 0, 0, 2, 1, kNoDraw, 50, 925, 0, 0, 0, 75, 0, 0, 50,
       "Increased by 50%, that cometh to 75 gold pieces!"},
      {"every fief refuses: the tax doubles", 10, 1000, 0, 0, 0, 1, 1, kNoDraw, 50, 900, 0, 0, 0, 100, 0, 0, 50,
       "I hear that 100% of thy holdings"},
      {"a rate of 0 takes nothing", 0, 0, 50, 20, 0, 1, 1, kNoDraw, 50, 0, 50, 20, 0, 0, 0, 0, 50,
       "The tax will be deducted from thy account in the King's vaults."},
  };
  // One square for each fief a row may ask for; a row with more than two needs more names here.
  const char* fiefs[] = {"B3", "D4"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealmRig rig;
    rig.square("M5").city->taxRate = c.rate;
    rig.square("M5").guards = c.guard;
    // Arthur's record is emptied first, so that what it holds after the call is exactly what was
    // collected.
    Player& crown = rig.arthurRecord();
    crown.vault = crown.purse = 0;
    crown.potions = 0;
    rig.rs.player.vault = c.vault;
    rig.rs.player.purse = c.purse;
    rig.rs.player.retinue = c.retinue;
    rig.rs.player.potions = c.potions;
    // The first `refusing` fiefs carry the flag and the rest pay, which sets the share by which
    // the tax is raised.
    for (int i = 0; i < c.fiefs; ++i)
      rig.makeCity(fiefs[i], "Fief", "Lord Gawain", 0, 20, 0, i < c.refusing ? kRefuseTributeFlag : 0);
    // The potion is dropped when random(12) comes out 0, one time in twelve. The seed is searched
    // for the wanted outcome, so it stays right only while this is the first draw the taxman
    // makes.
    if (c.draw != kNoDraw)
      rig.rs.rng.seed(seedWhere([&](Random& dice) { return (dice.random(12) == 0) == (c.draw == kDropped); }));
    rig.press(" ");
    payTaxman(rig.rs);
    EXPECT_EQ(rig.rs.player.vault, c.wantVault);
    EXPECT_EQ(rig.rs.player.purse, c.wantPurse);
    EXPECT_EQ(rig.rs.player.retinue, c.wantRetinue);
    EXPECT_EQ(rig.rs.player.potions, c.wantPotions);
    EXPECT_EQ(crown.vault, c.crownVault);
    EXPECT_EQ(crown.purse, c.crownPurse);
    EXPECT_EQ(crown.potions, c.crownPotions);
    EXPECT_EQ(rig.square("M5").guards, c.wantGuard);
    EXPECT_TRUE(rig.shows(c.said)) << rig.console.shown;
    // The taxman cries out whenever a fief refuses, even at a rate of 0, where the increase adds
    // nothing.
    EXPECT_EQ(rig.shows("AHA!"), c.refusing > 0);
  }
}

// Holdings of 100 / 2 + 150 = 200 at 50 percent owe 100, just what the vault holds. With nothing
// left to pay, the later steps must not only take nothing but also stay silent.
TEST(TaxmanTest, AVaultThatCoversTheTaxSaysNothingOfPurseKnightsOrPotions) {
  RealmRig rig;
  rig.square("M5").city->taxRate = 50;
  rig.rs.player.vault = 100;
  rig.rs.player.purse = 150;
  rig.rs.player.retinue = 0;
  rig.press(" ");
  payTaxman(rig.rs);
  // "Thou hast now" opens the reckoning after purse or knights, "Thou now hast" the one after
  // potions; the two wordings are looked for separately.
  for (const char* word : {"purse to pay", "Thou hast now", "impress", "confiscate", "Thou now hast"})
    EXPECT_FALSE(rig.shows(word)) << word;
}

TEST(TaxRateTest, RatesOutsideNoughtToFiftyAreRefusedAndAskedAgain) {
  struct Case {
    std::string_view name;
    std::string_view keys;
    std::int16_t want;
    std::vector<std::string_view> said;
  };
  // A refused rate is followed in the keys by a second one, which shows that the question comes
  // again. The 9 stands alone because a low rate draws a remark but is accepted, and the last
  // blank in each row answers the closing pause.
  const Case cases[] = {
      {"fifty is the most", "51\r50\r ", 50, {"[TOOMUCH]", "the tax rate is now 50 percent."}},
      {"a negative rate is mocked", "-1\r25\r ", 25, {"Be serious, your highness!"}},
      {"below ten startles the Regent", "9\r ", 9, {"Your Regent is startled"}},
      {"no number is a rate of nought", "xy\r ", 0, {"the tax rate is now 0 percent."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealmRig rig;
    // The rate is the monarch's to set, so the player is crowned before the call.
    rig.crown();
    rig.press(c.keys);
    setTaxRate(rig.rs);
    EXPECT_EQ(rig.square("M5").city->taxRate, c.want);
    for (std::string_view text : c.said) EXPECT_TRUE(rig.shows(text)) << text;
  }
}

// The number typed is what the purse shall hold afterwards, not a sum to move; the vault takes
// whatever is left of the two together.
TEST(VaultTest, ThePurseTakesWhatIsAskedWithinPurseAndVault) {
  struct Case {
    std::string_view name;
    std::int32_t vault, purse;
    std::string_view typed;
    std::int32_t wantVault, wantPurse;
    bool stunned;
  };
  // With 100 and 50 there are 150 to divide, so 150 empties the vault and 151 is refused. In the
  // last row a purse of 0 would leave the vault 2147483700, which is 53 more than a signed 32-bit
  // number can hold. A refusal leaves both sums as they were.
  const Case cases[] = {
      {"everything in the purse", 100, 50, "150", 0, 150, false},
      {"everything in the vault", 100, 50, "0", 150, 0, false},
      {"nothing typed is nought", 100, 50, "", 150, 0, false},
      {"more than is there", 100, 50, "151", 100, 50, true},
      {"a negative sum", 100, 50, "-1", 100, 50, true},
      {"a vault that could not hold the rest", 2147483600, 100, "0", 2147483600, 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealmRig rig;
    rig.rs.player.vault = c.vault;
    rig.rs.player.purse = c.purse;
    // An empty answer becomes a bare Enter here, which counts as 0 and sends the whole purse to
    // the vault.
    rig.press(std::string(c.typed) + "\r ");
    visitTheVault(rig.rs);
    EXPECT_EQ(rig.rs.player.vault, c.wantVault);
    EXPECT_EQ(rig.rs.player.purse, c.wantPurse);
    EXPECT_EQ(rig.shows("[STUNNED]"), c.stunned);
    // The reply is either the refusal or the confirmation, never both and never neither.
    EXPECT_EQ(rig.shows("and we shall faithfully guard the remaining"), !c.stunned);
  }
}

}  // namespace
}  // namespace bm2
