/*
 * Tests the Knight Shoppe, the Sorceress and the black market that leads to them. Each test sets
 * the player's purse, retinue or potions on a ServicesRig, queues the keys, calls the shop and
 * compares what he owns afterwards. Tables cover how price and offers change with who buys and
 * where. Further tests cover the limits: what the crown will take, how much a field can hold, a
 * purse in debt and a notice that cannot be written.
 */
#include "market/shops.h"

#include <gtest/gtest.h>

#include <string>

#include "camelot/camelot_rig.h"
#include "fakes/faulty_files.h"
#include "messages/message.h"
#include "state/record_codec.h"

namespace bm2 {
namespace {

using testing::count;
using testing::ServicesRig;

// The shops' two rebukes: this one for a number beyond what the player can pay for or owns, the
// next for a number below zero.
constexpr std::string_view kCheat = "Thou art a Rogue and a Scoundrel!";
constexpr std::string_view kJoke = "Thy wit draws thee ever closer to the headsman's axe!";
constexpr std::string_view kPosted = "The following message hast been posted for all to see:";

// Decodes the message file itself, so a letter counts only if it reached the disk. The size check
// before each record ends the loop at the end of the file or at a last piece too short to decode.
std::vector<Message> lettersOnDisk(const ServicesRig& rig) {
  const std::string bytes = rig.dir.read("bm2/messages.bml");
  const std::vector<std::uint8_t> raw(bytes.begin(), bytes.end());
  RecordReader in(raw);
  std::vector<Message> letters;
  while (in.remaining() >= kMessageSize) letters.push_back(*decodeMessage(in));
  return letters;
}

// Returns a reference to the guard count of Camelot's own county. The rig starts it at 300, the
// figure the expectations below build on.
std::int16_t& royalGuard(ServicesRig& rig) { return rig.rs.kingdom.counties[kCamelotIndex].guards; }

TEST(KnightShoppeTest, HiringKnightsCostsByWhoAndWhere) {
  // A subject pays 20 a knight, the monarch 50, and either pays 35 on the black market. With 100
  // gold, two knights leave 30 at 35 each and nothing at 50 each, while six at 20 would cost 120
  // and are refused.
  struct Case {
    const char* name;
    bool monarch;
    bool blackMarket;
    std::int32_t purse;
    std::uint16_t retinue;
    const char* keys;  // after the shop's own prompt
    std::int32_t wantPurse;
    int wantRetinue;
    std::string_view wantText;
  };
  const Case cases[] = {
      {"19 gold hires nobody", false, false, 19, 20, "h ", 19, 20, kCheat},
      {"20 gold hires one", false, false, 20, 20, "h1\r ", 0, 21, "(Max=1)"},
      {"none hired costs nothing", false, false, 100, 0, "h\r ", 100, 0, "Thou hast 0 knight attending thee"},
      {"more than the purse holds", false, false, 100, 20, "h6\r ", 100, 20, kCheat},
      {"a negative number is a poor jest", false, false, 100, 20, "h-3\r ", 100, 20, kJoke},
      {"the black market asks 35", false, true, 100, 20, "h2\r ", 30, 22, "Knights may be hired for 35 gold"},
      {"the monarch's knights cost 50 and ride with him", true, false, 100, 20, " 2\r ", 0, 22,
       "Royal Guards may be hired for 50 gold pieces"},
      {"the monarch pays the market's price there", true, true, 100, 20, " 2\r ", 30, 22, "(Max=2)"},
      {"a retinue never outgrows its count", false, false, 200000, 60000, "h9999\r ", 200000, 60000,
       "No lord in all the realm can feed so great a host!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServicesRig rig;
    if (c.monarch) rig.crown();
    rig.rs.player.purse = c.purse;
    rig.rs.player.retinue = c.retinue;
    rig.press(c.keys);
    knightShoppe(rig.rs, c.blackMarket);
    const std::string shown = rig.shownSinceLastLook();
    EXPECT_EQ(rig.rs.player.purse, c.wantPurse);
    EXPECT_EQ(rig.rs.player.retinue, c.wantRetinue);
    EXPECT_NE(shown.find(c.wantText), std::string::npos) << shown;
    EXPECT_EQ(royalGuard(rig), 300);  // hired knights never join the royal guard
  }
}

TEST(KnightShoppeTest, KnightsSoldToTheCrownJoinTheRoyalGuardUpToItsLimit) {
  // The crown pays 10 a knight and the black market 25. The crown counts the monarch's retinue
  // together with the guard, so 1690 + 300 leaves room for 160 up to 2150, and 160 of the 200
  // offered are taken for 1600 gold. A sale of 20 or more to the crown is posted as a notice,
  // while 19 pass without one.
  struct Case {
    const char* name;
    bool blackMarket;
    int monarchsRetinue;  // with the royal guard of 300
    const char* sell;
    int wantSold;
    int wantGuard;
    std::int32_t wantPurse;
    bool wantNotice;
  };
  const Case cases[] = {
      {"nineteen go quietly", false, 20, "19", 19, 319, 190, false},
      {"twenty are proclaimed", false, 20, "20", 20, 320, 200, true},
      {"the crown tops up to 2150", false, 1690, "200", 160, 460, 1600, true},
      {"the black market pays 25 and tells no one", true, 20, "30", 30, 300, 750, false},
      {"more than he leads", false, 20, "201", 0, 300, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServicesRig rig;
    // The first player on the roll is the monarch here, and his own knights count toward the
    // crown's limit.
    rig.rs.players.front().retinue = static_cast<std::uint16_t>(c.monarchsRetinue);
    rig.rs.player.retinue = 200;
    rig.rs.player.purse = 0;
    rig.press(std::string("s") + c.sell + "\r  ");
    knightShoppe(rig.rs, c.blackMarket);
    const std::string shown = rig.shownSinceLastLook();
    EXPECT_EQ(rig.rs.player.retinue, 200 - c.wantSold);
    EXPECT_EQ(royalGuard(rig), c.wantGuard);
    EXPECT_EQ(rig.rs.player.purse, c.wantPurse);
    EXPECT_EQ(count(shown, kPosted), c.wantNotice ? 1 : 0);
    const std::vector<Message> letters = lettersOnDisk(rig);
    // The size must be settled before letters[0] is read below.
    ASSERT_EQ(letters.size(), c.wantNotice ? 1u : 0u);
    if (c.wantNotice) {
      EXPECT_EQ(letters[0].to, "PUBLIC NOTICE");
      EXPECT_EQ(letters[0].date, "12/22/26");
      EXPECT_EQ(letters[0].lines[0], "There hast been a sale of " + std::to_string(c.wantSold) + " knights");
      EXPECT_EQ(letters[0].lines[1], "to King Arthur");
      EXPECT_EQ(letters[0].from, "Lord Gawain");
    }
  }
}

TEST(KnightShoppeTest, TheCrownWithTwoThousandKnightsBuysNone) {
  ServicesRig rig;
  // 1700 and the guard of 300 make exactly 2000, and the crown turns the seller away before asking
  // for a number. At 1990, in the table above, it still buys and may then go past 2000, up to
  // 2150.
  rig.rs.players.front().retinue = 1700;
  rig.rs.player.retinue = 50;
  rig.press("s ");
  knightShoppe(rig.rs, false);
  EXPECT_NE(rig.shownSinceLastLook().find("The king hath a surfeit of knights"), std::string::npos);
  EXPECT_EQ(rig.rs.player.retinue, 50);
  EXPECT_EQ(royalGuard(rig), 300);
}

TEST(KnightShoppeTest, ANoticeThatCouldNotBePostedIsNotAnnounced) {
  ServicesRig rig;
  testing::FaultyFiles faulty(1, testing::FaultyFiles::Mode::Fail);
  rig.rs.files = &faulty;
  rig.rs.player.retinue = 50;
  // Twenty knights are enough for a notice, so its absence from the screen comes from the failed
  // write and not from a small sale.
  rig.press("s20\r  ");
  knightShoppe(rig.rs, false);
  const std::string shown = rig.shownSinceLastLook();
  EXPECT_EQ(shown.find(kPosted), std::string::npos);
  EXPECT_EQ(shown.find("There hast been a sale"), std::string::npos);
  EXPECT_EQ(royalGuard(rig), 320);  // the sale itself stands
}

TEST(ShopsTest, WhatASaleFetchesStopsAtTheMostAPurseHolds) {
  // The purse starts 10 short of the most an int32_t holds, while the sales bring 100 or 250. The
  // purse must stop at that most and not wrap, and the goods are handed over in full all the same.
  struct Case {
    const char* name;
    bool knights, blackMarket;
    const char* keys;
  };
  const Case cases[] = {
      {"knights to the crown", true, false, "s10\r  ", },
      {"knights to the black market", true, true, "s10\r  "},
      {"potions to Morgana", false, true, "0\r10\r "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServicesRig rig;
    rig.rs.player.retinue = 200;
    rig.rs.player.potions = 10;
    rig.rs.player.purse = INT32_MAX - 10;
    rig.press(c.keys);
    if (c.knights) {
      knightShoppe(rig.rs, c.blackMarket);
      EXPECT_EQ(rig.rs.player.retinue, 190);
    } else {
      sorceress(rig.rs, c.blackMarket);
      EXPECT_EQ(rig.rs.player.potions, 0);
    }
    EXPECT_EQ(rig.rs.player.purse, INT32_MAX);
  }
}

TEST(ShopsTest, ASaleToAPurseInDebtPaysOffPartOfTheDebt) {
  // The takings are added to the debt: -500 and 10 knights at 10 make -400, and 10 knights or
  // potions at 25 make -250. The purse is not first raised to 0.
  struct Case {
    const char* name;
    bool knights, blackMarket;
    const char* keys;
    std::int32_t after;
  };
  const Case cases[] = {
      {"10 knights to the crown", true, false, "s10\r  ", -400},
      {"10 knights to the black market", true, true, "s10\r  ", -250},
      {"10 potions to Morgana", false, true, "10\r ", -250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServicesRig rig;
    rig.rs.player.retinue = 200;
    rig.rs.player.potions = 10;
    rig.rs.player.purse = -500;
    rig.press(c.keys);
    if (c.knights) {
      knightShoppe(rig.rs, c.blackMarket);
    } else {
      sorceress(rig.rs, c.blackMarket);
    }
    EXPECT_EQ(rig.rs.player.purse, c.after);
  }
}

TEST(SorceressTest, PotionsAreBoughtAndSoldByWhoAndWhere) {
  // Potions cost 25 in Camelot and 35 on the black market, and Morgana buys them at 25. She makes
  // that offer to the monarch and on the black market, but not to a subject in Camelot.
  struct Case {
    const char* name;
    bool monarch;
    bool blackMarket;
    std::int32_t purse;
    std::uint16_t potions;
    const char* keys;
    std::int32_t wantPurse;
    int wantPotions;
    std::string_view wantText;
    bool wantsOffer;  // Morgana offers to buy
  };
  const Case cases[] = {
      {"Camelot sells at 25", false, false, 100, 1, "3\r ", 25, 4, "(Max=4)", false},
      {"an empty purse is sent away", false, false, 24, 0, " ", 24, 0, "Come back when thou wishest", false},
      {"a cost above the purse", false, false, 100, 0, "5\r ", 100, 0, kCheat, false},
      {"a negative count is a jest", false, false, 100, 0, "-1\r  ", 100, 0, kJoke, false},
      {"the market sells at 35 and buys too", false, true, 100, 2, "1\r2\r ", 115, 1, "at 35 gold", true},
      {"the market buys from a poor noble", false, true, 10, 3, "3\r ", 85, 0, "Fare thee well!", true},
      {"the monarch only sells", true, false, 0, 4, "4\r ", 100, 0, "Ah, my King,", true},
      {"she buys at 25", true, false, 0, 4, "4\r ", 100, 0,
       "potions woulds't thou permit me to purchase at 25 gold pieces each?", true},
      {"selling more than he holds", true, false, 0, 4, "5\r ", 0, 4, kCheat, true},
      // The jest's pause, then the cheat's rebuke as well.
      {"a negative sale is a jest and a cheat", true, false, 0, 4, "-1\r  ", 0, 4, kCheat, true},
      {"saddlebags never overflow", false, false, 300000, 65000, "9999\r ", 300000, 65000,
       "Thy saddlebags cannot hold so many potions!", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServicesRig rig;
    if (c.monarch) rig.crown();
    rig.rs.player.purse = c.purse;
    rig.rs.player.potions = c.potions;
    rig.press(c.keys);
    sorceress(rig.rs, c.blackMarket);
    const std::string shown = rig.shownSinceLastLook();
    EXPECT_EQ(rig.rs.player.purse, c.wantPurse);
    EXPECT_EQ(rig.rs.player.potions, c.wantPotions);
    EXPECT_NE(shown.find(c.wantText), std::string::npos) << shown;
    EXPECT_EQ(shown.find("sayest Morgan la Fey") != std::string::npos, c.wantsOffer);
    EXPECT_EQ(shown.find("Thou art in the Chambers of the Sorceress") != std::string::npos, !c.monarch);
  }
}

TEST(BlackMarketTest, EachKeyOpensItsShopAndQuestionMarkRedrawsTheMarket) {
  ServicesRig rig;
  rig.rs.player.purse = 100;
  // He needs some knights of his own for the shop's offer to purchase them to be worth making.
  rig.rs.player.retinue = 5;
  rig.press("?kx");
  blackMarket(rig.rs);
  const std::string shown = rig.shownSinceLastLook();
  // The market's banner appears twice, but the full list of shops and the short line of choices
  // once each. The expert flag is set by the end of the visit.
  EXPECT_EQ(count(shown, "THE CAPITALIST SHOPKEEPERS!"), 2);
  EXPECT_EQ(count(shown, "      (K)  Hire or Sell Knights"), 1);
  EXPECT_EQ(count(shown, "Choices: h, k, p, r (? for full menu)"), 1);
  EXPECT_NE(shown.find("Or we will purchase knights of thy retinue for 25"), std::string::npos);
  EXPECT_NE(rig.rs.player.flags & kExpertModeFlag, 0);

  rig.press("r");
  blackMarket(rig.rs);
  // Each look takes in only what was shown since the one before, so the Knight Shoppe of the first
  // visit is not counted here.
  EXPECT_EQ(count(rig.shownSinceLastLook(), "This is the Knight Shoppe"), 0);
}

}  // namespace
}  // namespace bm2
