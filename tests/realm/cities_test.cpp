/*
 * Checks what a city visit, the owner's guard orders and the hunt for hidden nobles do to gold,
 * guards and flags, and what the player reads. A test builds a RealmRig, puts the player on a
 * square, shapes the city there, queues keystrokes and then calls visitCity, guardOrders or
 * huntForNoble on the rig's state. The keys go in first because the call reads them as it runs.
 * Table tests build a new rig for each row, so no purse, flag or letter carries over.
 */
#include "realm/cities.h"

#include <gtest/gtest.h>

#include "crown/guard_orders.h"
#include "realm/realm_rig.h"

namespace bm2 {
namespace {

using testing::RealmRig;
using testing::count;
using testing::seedWhere;

// The visitor does not own the city, so he may look but not touch: its 70 coins stay in the
// coffers and his purse stays at 100. An expert loses the inn but is still told the owner's name.
TEST(CityVisitTest, ASubjectSeesTheCityAndItsOwnerOnly) {
  struct Case {
    std::string_view name;
    std::string owner;
    bool expert;
    std::vector<std::string_view> shown;
    bool inn;
  };
  const Case cases[] = {
      {"nobody's city", "", false, {"nobody"}, true},
      {"another's city", "Lord Kay", false, {"Lord Kay", "It is defended by 1 bold knight!"}, true},
      {"the monarch's city", "King Arthur", false, {"King Arthur"}, true},
      {"the dragon's city", "The Dragon", false, {"The Dragon"}, true},
      {"an expert skips the inn", "Lord Kay", true, {"Lord Kay"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealmRig rig;
    // Set beforehand, so the check after the visit proves that visitCity clears it.
    rig.rs.rivalMet = true;
    rig.rs.player.location = *Location::parse("B3");
    if (c.expert) rig.rs.player.flags |= kExpertModeFlag;
    rig.makeCity("B3", "Ravensholm", c.owner, 1, 20, 70, kLeadersSparedFlag);
    rig.press(" ");
    visitCity(rig.rs);
    EXPECT_FALSE(rig.rs.rivalMet);
    EXPECT_TRUE(rig.shows("This is the city of Ravensholm,"));
    EXPECT_TRUE(rig.shows("20 in daily taxes for its owner, who is"));
    for (std::string_view text : c.shown) EXPECT_TRUE(rig.shows(text)) << text;
    EXPECT_EQ(rig.shows("[INN]"), c.inn);
    EXPECT_EQ(rig.square("B3").city->coffers, 70);
    EXPECT_EQ(rig.rs.player.purse, 100);
  }
}

// The figure told at the gate follows the tax and kLeadersSparedFlag, not the treasury. A tax of
// 70 is told as 70 with the flag and as 70 / 2 = 35 without it, and 500 coins in the coffers leave
// the 35 as it is.
TEST(CityVisitTest, TheGateTellsTheMostTheCityYieldsInADay) {
  struct Case {
    std::string_view name;
    std::uint16_t flags;
    std::int16_t coffers;
    std::string_view shown;
  };
  const Case cases[] = {
      {"its leaders spared", kLeadersSparedFlag, 0, "70 in daily taxes for its owner, who is"},
      {"its leaders killed, half", 0, 0, "35 in daily taxes for its owner, who is"},
      {"a full treasury does not lessen the most", 0, 500, "35 in daily taxes for its owner, who is"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealmRig rig;
    rig.rs.player.location = *Location::parse("B3");
    rig.makeCity("B3", "Ravensholm", "Lord Kay", 1, 70, c.coffers, c.flags);
    rig.press(" ");
    visitCity(rig.rs);
    EXPECT_TRUE(rig.shows(c.shown));
  }
}

// The player himself owns this city, so the visit empties its coffers into his purse: 100 + 70 =
// 170. The King's tribute having been taken that day does not keep the owner from his coins.
TEST(CityVisitTest, TheOwnerTakesTheCoffersAndHearsOfTheCrownsVisit) {
  RealmRig rig;
  rig.rs.player.location = *Location::parse("B3");
  rig.makeCity("B3", "Ravensholm", "Lord Gawain", 4, 20, 70, kTributeTakenFlag);
  rig.press(" ");
  visitCity(rig.rs);
  EXPECT_EQ(rig.rs.player.purse, 170);
  EXPECT_EQ(rig.square("B3").city->coffers, 0);
  EXPECT_TRUE(rig.shows("Thy sheriff reports that the coffers containeth 70 gold coins."));
  EXPECT_TRUE(rig.shows("King hast visited thy city\r\nalready this day, and hast collected his tribute."));
  EXPECT_TRUE(rig.shows("Thy purse now containest 170 gold coins."));
  EXPECT_FALSE(rig.shows("[INN]"));

  rig.press(" ");
  visitCity(rig.rs);  // empty coffers change nothing
  EXPECT_EQ(rig.rs.player.purse, 170);
}

// The monarch takes gold if the coffers hold any, otherwise knights. A quarter of 102 is 25.5,
// rounded to 26, which leaves 76 in the coffers and 426 in his purse. A quarter of a guard of 45
// is 11.25, so 11 join his retinue of 5 and 34 stay. With no retinue, with the day's tribute
// already taken, or with a captain ordered to refuse, nothing moves and no letter goes out.
TEST(CityVisitTest, TheMonarchTakesTributeOnceADay) {
  struct Case {
    std::string_view name;
    std::string owner;
    std::int16_t coffers, guards;
    std::uint16_t flags, retinue;
    std::int16_t wantCoffers, wantGuards;
    std::int32_t wantPurse;
    std::uint16_t wantRetinue;
    std::string_view line3;  // empty: no letter
    std::string_view shown;
  };
  const Case cases[] = {
      {"a quarter of the coffers", "Lord Kay", 100, 3, 0, 5, 75, 3, 425, 5, "and took 25 gold pieces in tribute.", ""},
      {"a quarter rounded to the nearest", "Lord Kay", 102, 3, 0, 5, 76, 3, 426, 5,
       "and took 26 gold pieces in tribute.", ""},
      {"one coin yields nothing but the day's tribute", "Lord Kay", 1, 3, 0, 5, 1, 3, 400, 5,
       "and took 0 gold pieces in tribute.", ""},
      {"a tenth of a large guard", "Lord Kay", 0, 46, 0, 5, 0, 40, 400, 10, "and took 5 knights in tribute.",
       "[MANYKNIGHTS]"},
      {"a fourth of a guard of 45", "Lord Kay", 0, 45, 0, 5, 0, 34, 400, 16, "and took 11 knights in tribute.",
       "conscript a fourth part"},
      {"a guard of one", "Lord Kay", 0, 1, 0, 5, 0, 1, 400, 5, "and took 0 knights in tribute.", ""},
      {"no knights to take it with", "Lord Kay", 100, 3, 0, 0, 100, 3, 400, 0, "", ""},
      {"taken already today", "Lord Kay", 100, 3, kTributeTakenFlag, 5, 100, 3, 400, 5, "", ""},
      {"a captain who refuses", "Lord Kay", 100, 3, kRefuseTributeFlag, 5, 100, 3, 400, 5, "",
       "Lord Kay hast ordered him to refuse to pay even a single sou"},
      {"no gold and no guard", "", 0, 0, 0, 5, 0, 0, 300, 5, "", "[NOLEADERS]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealmRig rig;
    rig.crown();
    rig.rs.player.location = *Location::parse("B3");
    rig.rs.player.purse = 400;
    rig.rs.player.retinue = c.retinue;
    rig.makeCity("B3", "Ravensholm", c.owner, c.guards, 20, c.coffers, c.flags);
    rig.press("  ");
    visitCity(rig.rs);
    const City& city = *rig.square("B3").city;
    EXPECT_EQ(city.coffers, c.wantCoffers);
    EXPECT_EQ(rig.square("B3").guards, c.wantGuards);
    EXPECT_EQ(rig.rs.player.purse, c.wantPurse);
    EXPECT_EQ(rig.rs.player.retinue, c.wantRetinue);
    EXPECT_FALSE(rig.shows("[INN]"));
    if (!c.shown.empty()) {
      EXPECT_TRUE(rig.shows(c.shown)) << rig.console.shown;
    }
    const std::vector<Message> letters = rig.letters();
    if (c.line3.empty()) {
      EXPECT_TRUE(letters.empty());
    } else {
      // Stops the test before letters[0] would be read from an empty list.
      ASSERT_EQ(letters.size(), 1u);
      EXPECT_EQ(letters[0], (Message{"Lord Kay", "12/22/26",
                                     {"King Gawain", "visited Ravensholm at B3", std::string(c.line3), ""},
                                     "The Sheriff"}));
      // The day's tribute counts as taken even when it came to nothing: a quarter of one coin
      // rounds to 0, yet the flag is set.
      EXPECT_TRUE(city.cityFlags & kTributeTakenFlag);
    }
  }
}

// The loss is a quarter of the purse to the nearest coin, a half going up. 402 / 4 = 100.5 costs
// 101 and 401 / 4 = 100.25 costs 100, so both end at 301. A purse of 2 loses 1, while a quarter of
// a single coin rounds to nothing.
TEST(CityVisitTest, AnEmptyUnguardedCityCostsTheMonarchAQuarterOfHisPurseRounded) {
  struct Case {
    std::int32_t purse, wantPurse;
  };
  for (const Case& c : {Case{402, 301}, Case{401, 301}, Case{2, 1}, Case{1, 1}}) {
    SCOPED_TRACE(c.purse);
    RealmRig rig;
    rig.crown();
    rig.rs.player.location = *Location::parse("B3");
    rig.rs.player.purse = c.purse;
    rig.makeCity("B3", "Ravensholm", "", 0);
    rig.press(" ");
    visitCity(rig.rs);
    EXPECT_EQ(rig.rs.player.purse, c.wantPurse);
  }
}

// If the first visit left no mark, the second would take a quarter of the remaining 301 and leave
// 226.
TEST(CityVisitTest, AnEmptyUnguardedCityCostsTheMonarchOnlyOnceADay) {
  RealmRig rig;
  rig.crown();
  rig.rs.player.location = *Location::parse("B3");
  rig.rs.player.purse = 401;
  rig.makeCity("B3", "Ravensholm", "", 0);
  rig.press("  ");
  visitCity(rig.rs);
  visitCity(rig.rs);
  EXPECT_EQ(rig.rs.player.purse, 401 - 100);
}

// The rig keeps two views of one visit: console.shown is the local screen and line->sent is what
// went out to the caller. The count must be on the first and not in the second. Finding the
// captain's description in sent proves that the caller got the scene and missed only the count.
TEST(CityVisitTest, TheCaptainsCountIsForTheSysopsEyesOnly) {
  RealmRig rig;
  rig.remote();
  rig.crown();
  rig.rs.player.location = *Location::parse("B3");
  rig.rs.player.retinue = 5;
  rig.makeCity("B3", "Ravensholm", "Lord Kay", 12, 20, 30, kRefuseTributeFlag);
  rig.type("  ");
  visitCity(rig.rs);
  constexpr std::string_view count = "The city coffers contain 30 gold pieces, and there are 12 guards present.";
  EXPECT_TRUE(rig.shows(count));
  EXPECT_EQ(rig.line->sent.find(count), std::string::npos);
  EXPECT_NE(rig.line->sent.find("His fiery eyes and scarred face"), std::string::npos);
}

// An order sets the guard's new size out of retinue and present guard together, 20 + 5 = 25. So 26
// is one too many, 25 leaves no retinue, and 0 brings all 25 home. The city starts with
// kRefuseTributeFlag set, so the rows also show that choosing to pay clears it, and that a guard
// of none drops it without a question.
TEST(GuardOrdersTest, TheOwnerSetsHisGuardAndTheCaptainsOrders) {
  struct Case {
    std::string_view name;
    std::string keys;
    std::uint16_t wantRetinue;
    std::int16_t wantGuard;
    bool refusing;
    int tooMany;  // times told he has not the knights
    std::vector<std::string_view> shown;
  };
  // A negative wish is tallied without its sign: a host of sixty thousand
  // and more, which a band of 25 cannot field.
  const Case cases[] = {
      {"too many, negative, then ten to refuse", "26\r -1\r 10\r 3\r2\r ", 15, 10, true, 2,
       {"\r\nThou hast not enough military to meet thy needs, my Lord.", "Thou hast 15\r\nknights to attend thee",
        "We will defend thy coffers to the death!"}},
      {"to pay", "25\r 1\r ", 0, 25, false, 0, {"He turns his back on you and walks away."}},
      {"a guard of none asks no orders", "0\r ", 25, 0, false, 0, {"Thou hast 0 guards attending thy city"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealmRig rig;
    rig.rs.player.location = *Location::parse("B3");
    rig.makeCity("B3", "Ravensholm", "Lord Gawain", 5, 20, 0, kRefuseTributeFlag | kLeadersSparedFlag);
    rig.press(c.keys);
    guardOrders(rig.rs);
    EXPECT_EQ(rig.rs.player.retinue, c.wantRetinue);
    EXPECT_EQ(rig.square("B3").guards, c.wantGuard);
    EXPECT_EQ((rig.square("B3").city->cityFlags & kRefuseTributeFlag) != 0, c.refusing);
    EXPECT_TRUE(rig.square("B3").city->cityFlags & kLeadersSparedFlag);
    EXPECT_EQ(rig.shows("asks thy captain"), c.wantGuard != 0);
    EXPECT_EQ(count(rig.console.shown, "Thou hast not enough military"), c.tooMany);
    EXPECT_FALSE(rig.shows("thy dry wit"));
    for (std::string_view text : c.shown) EXPECT_TRUE(rig.shows(text)) << text;
  }
}

// Retinue and guard come to 65535 + 10 = 65545, more than 16 bits can hold. A sum wrapped to 16
// bits would be 9, and even the order for 20 would find too few knights. Reckoned whole, it leaves
// 65545 - 20 = 65525 in the retinue.
TEST(GuardOrdersTest, AnOrderNoCountCouldHoldIsRefused) {
  RealmRig rig;
  rig.crown();
  rig.rs.player.retinue = 65535;
  rig.square("M5").guards = 10;
  // Sixty-five thousand knights and more can field the unsigned tally of -1,
  // so only they hear the jest.
  rig.press("0\r 40000\r -1\r 20\r");
  guardOrders(rig.rs);
  EXPECT_EQ(count(rig.console.shown, "No captain can muster so great a host as that, my King."), 2);
  EXPECT_EQ(count(rig.console.shown, "My King, thy dry wit warmeth the soul like a desert sandstorm."), 1);
  EXPECT_FALSE(rig.shows("not enough military"));
  EXPECT_EQ(rig.square("M5").guards, 20);
  EXPECT_EQ(rig.rs.player.retinue, 65525);
}

// The hunt costs 100 coins and 5 moves whether or not it succeeds. The nobles on the square are
// tried in the order they were added, with one draw of random(2) each, where 0 means found. The
// first find ends the search, so the row for Lord Kay fixes a single draw.
TEST(HuntTest, EachNobleInTheCityIsFoundInTurnOnAnEvenChance) {
  struct Case {
    std::string_view name;
    std::string keys;
    std::vector<bool> finds;  // the hunt's draws, noble by noble
    std::string_view met;     // empty: nobody found
  };
  const Case cases[] = {
      {"the second is found", "y   ", {false, true}, "It is Lady Enid!"},
      {"the first is found", "y   ", {true}, "It is Lord Kay!"},
      {"nobody is found", "y ", {false, false}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealmRig rig;
    const Location b3 = *Location::parse("B3");
    rig.rs.player.location = b3;
    rig.rs.player.movesUsed = 3;
    rig.makeCity("B3", "Ravensholm", "", 0);
    rig.addNoble("Mordred", true, *Location::parse("C3"));  // elsewhere: never searched for
    rig.addNoble("Kay", true, b3);
    rig.addNoble("Enid", false, b3);
    // Picks a seed whose first draws come out as the row asks. If Mordred at C3 were tried too, he
    // would use up the first draw and the wrong noble would be met.
    rig.rs.rng.seed(seedWhere([&](Random& dice) {
      for (bool found : c.finds)
        if ((dice.random(2) == 0) != found) return false;
      return true;
    }));
    rig.press(c.keys);
    huntForNoble(rig.rs);
    EXPECT_EQ(rig.rs.player.purse, 0);
    EXPECT_EQ(rig.rs.player.movesUsed, 8);
    if (c.met.empty()) {
      EXPECT_TRUE(rig.shows("Sorry, your Grace, we were unable to uncover any noble in hiding."));
    } else {
      EXPECT_TRUE(rig.shows("You have encountered one of your rivals!"));
      EXPECT_TRUE(rig.shows(c.met));
    }
  }
}

// The price is taken on the answer y, not when the question is shown.
TEST(HuntTest, AnswerOtherThanYesCostsNothing) {
  RealmRig rig;
  rig.rs.player.location = *Location::parse("B3");
  rig.makeCity("B3", "Ravensholm", "", 0);
  rig.press("n");
  huntForNoble(rig.rs);
  EXPECT_TRUE(rig.shows("[HUNT]"));
  EXPECT_EQ(rig.rs.player.purse, 100);
  EXPECT_EQ(rig.rs.player.movesUsed, 0);
}

}  // namespace
}  // namespace bm2
