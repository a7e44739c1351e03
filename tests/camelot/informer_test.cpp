/*
 * Questions the informer by scripted keys in a small realm and checks the purse and the words
 * shown. The first key chooses a city (c) or a noble (l). For a city the name comes before the fee
 * of 200 is agreed to; for a noble the 500 is agreed to first. A crowned caller is asked for no
 * fee, so his key strings leave out the y.
 */
#include "camelot/informer.h"

#include <gtest/gtest.h>

#include <string>

#include "camelot_rig.h"

namespace bm2 {
namespace {

using testing::count;
using testing::ServicesRig;

// The fee pays for the question, not the answer: 300 falls to 100 whether the city is found or
// not, and a purse of 200 goes down to 0.
TEST(InformerTest, ACityIsFoundByNameOrSquareForTwoHundredGold) {
  struct Case {
    const char* name;
    bool monarch;
    // The leading c is the choice of a city, so cravensholm asks for ravensholm.
    const char* keys;
    std::int32_t purse, wantPurse;
    std::vector<std::string_view> wantLines;
  };
  const Case cases[] = {
      {"by name in any case", false, "cravensholm\ry ", 300, 100,
       {"Ravensholm", "Location : B3", "Owner : Lord Kay", "Tax on hand : 50   Daily tax rate : 20",
        "Guards defending the city : 3"}},
      {"by square", false, "cb3\ry ", 300, 100, {"Location : B3"}},
      {"a purse of just the fee pays it", false, "cb3\ry ", 200, 0, {"Location : B3"}},
      {"a square that holds no city keeps the fee", false, "cz9\ry ", 300, 100,
       {"there is no city at that location.", "but I thank thee for the 200 gold coins!"}},
      {"a city that does not exist keeps it too", false, "catlantis\ry ", 300, 100,
       {"there is no such city in the kingdom."}},
      {"the monarch asks freely", true, "cb3\r ", 300, 300, {"Owner : Lord Kay"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServicesRig rig;
    if (c.monarch) rig.crown();
    rig.rs.players.front().vault = 4321;
    rig.rs.kingdom.counties[kCamelotIndex].city->coffers = 3;
    rig.rs.player.purse = c.purse;
    rig.press(c.keys);
    informer(rig.rs);
    const std::string shown = rig.shownSinceLastLook();
    EXPECT_EQ(rig.rs.player.purse, c.wantPurse);
    for (const std::string_view line : c.wantLines) EXPECT_NE(shown.find(line), std::string::npos) << line;
  }
}

TEST(InformerTest, CamelotIsToldOfButNotTheCrownsTreasure) {
  for (const bool monarch : {false, true}) {
    SCOPED_TRACE(monarch ? "the monarch asks" : "a subject pays");
    ServicesRig rig;
    if (monarch) rig.crown();
    rig.rs.players.front().vault = 4321;
    // The crown lies with the table's first player or with the caller, so both vaults hold 4321
    // and either would show if told.
    rig.rs.player.vault = 4321;
    rig.rs.kingdom.counties[kCamelotIndex].city->coffers = 3;  // unpaid wage days
    rig.rs.player.purse = 300;
    // m5 is Camelot's square; the subject's y agrees to the fee, and the monarch is not asked.
    rig.press(monarch ? "cm5\r " : "cm5\ry ");
    informer(rig.rs);
    const std::string shown = rig.shownSinceLastLook();
    EXPECT_EQ(rig.rs.player.purse, monarch ? 300 : 100);
    const std::string owner = "Owner : " + rig.rs.monarchTitledName;
    for (const std::string_view line : {std::string_view(owner), std::string_view("Daily tax rate : 10"),
                                        std::string_view("The crown's treasure is not for sale!"),
                                        std::string_view("Guards defending the city : 300")})
      EXPECT_NE(shown.find(line), std::string::npos) << line;
    // Camelot's coffers hold a count of days, not gold, so the tax line must be left out here.
    EXPECT_EQ(shown.find("Tax on hand"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("4321"), std::string::npos) << shown;
  }
}

// A digit before a letter, as in 5m, names no square and is not charged, unlike z9, which is a
// square without a city and costs the fee. 199 is one coin short of it.
TEST(InformerTest, WhatIsNoSquareOrRefusedCostsNothing) {
  struct Case {
    const char* name;
    std::int32_t purse;
    const char* keys;
  };
  const Case cases[] = {
      {"two characters that name no square", 300, "c5m\r"},
      {"the fee declined", 300, "cb3\rn"},
      {"a purse too light", 199, "cb3\ry "},
      {"quit at once", 300, "q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServicesRig rig;
    rig.rs.player.purse = c.purse;
    rig.press(c.keys);
    informer(rig.rs);
    EXPECT_EQ(rig.rs.player.purse, c.purse);
    // No owner line means that nothing was told for free.
    EXPECT_EQ(rig.shownSinceLastLook().find("Owner : "), std::string::npos);
  }
}

TEST(InformerTest, ANobleIsFoundByHisTitledNameForFiveHundred) {
  struct Case {
    const char* name;
    bool askerMale;
    const char* keys;
    // 600 less one fee of 500 leaves 100. The name without its title is asked for again at no
    // second charge; only declining keeps the 600.
    std::int32_t wantPurse;
    std::vector<std::string_view> want;
    std::vector<std::string_view> wantNot;
  };
  const std::string_view found = "Lady Elaine is at location C4 with 12 knights.";
  const Case cases[] = {
      {"a lord asks after a lady", true, "ly\rlady elaine\r ", 100,
       {"\"My mother IS", found, "There are 450 gold coins upon her,", "and 70 in the vault at Camelot.",
        "what thou wouldst like to do with her. <nudge>"},
       {}},
      {"a lady asks after a lady", false, "ly\rlady elaine\r ", 100,
       {"\"My little brother IS", "All of it can be thine if thou canst prevail!"}, {"<nudge>"}},
      {"the title must be given", true, "ly\relaine\rlady elaine\r ", 100, {found}, {}},
      {"nobody of that name keeps the fee", true, "ly\rlord nobody\r ", 100,
       {"There is no such player!", "But I thank thee for the 500 coins."}, {}},
      {"the monarch is never found", true, "ly\rlord arthur\r ", 100, {"There is no such player!"}, {}},
      {"declined", true, "ln", 600, {}, {found}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServicesRig rig;
    // The rig's caller is a lord; without this mark he asks as a lady and the nudge is left out.
    if (!c.askerMale) rig.rs.player.flags &= static_cast<std::uint16_t>(~kMaleFlag);
    Player elaine = newPlayer("ann", "Elaine", true, false, false, "12/22/26");
    // Away from Camelot, since a noble inside it is not told of.
    elaine.location = Location{'C', '4'};
    elaine.retinue = 12;
    elaine.purse = 450;
    elaine.vault = 70;
    rig.rs.players.push_back(elaine);
    rig.rs.player.purse = 600;
    rig.press(c.keys);
    informer(rig.rs);
    const std::string shown = rig.shownSinceLastLook();
    EXPECT_EQ(rig.rs.player.purse, c.wantPurse);
    for (const std::string_view text : c.want) EXPECT_NE(shown.find(text), std::string::npos) << text;
    for (const std::string_view text : c.wantNot) EXPECT_EQ(shown.find(text), std::string::npos) << text;
  }
}

TEST(InformerTest, ANobleInCamelotIsUnderTheCrownsProtection) {
  ServicesRig rig;
  rig.crown();
  // Her location is left as newPlayer sets it, which has to be Camelot for the protection to
  // apply.
  Player elaine = newPlayer("ann", "Elaine", true, false, false, "12/22/26");
  rig.rs.players.push_back(elaine);
  rig.press("llady elaine\r ");
  informer(rig.rs);
  const std::string shown = rig.shownSinceLastLook();
  EXPECT_NE(shown.find("No charge for you, your Highness"), std::string::npos);
  EXPECT_NE(shown.find("In Camelot that person is under the protection of the King"), std::string::npos);
  EXPECT_EQ(count(shown, "All of it can be thine"), 0);
}

}  // namespace
}  // namespace bm2
