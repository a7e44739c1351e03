#include "visit/new_day.h"

#include <gtest/gtest.h>

#include "camelot/camelot_rig.h"
#include "fakes/kingdom_fixture.h"

namespace bm2 {
namespace {

using testing::DoorRig;

constexpr const char* kYesterday = "12/21/26";
constexpr const char* kToday = "12/22/26";

Player tiredNoble(std::string bbsName, std::string name) {
  Player p = newPlayer(bbsName, name, true, false, true, kYesterday);
  p.movesUsed = 14;
  p.joustsToday = 12;
  p.joustLosses = 2;
  p.flags |= kWizardConsultedFlag;
  return p;
}

// The small realm on the morning of a new day, before the turnover.
struct Morning {
  Morning() {
    rig.rs.today = kToday;
    rig.rs.kingdom = testing::smallKingdom();
  }
  RunState& rs() { return rig.rs; }
  DoorRig rig;
};

TEST(NewDayTest, OthersStartAfreshWhileTheCallerWaitsForHisArrival) {
  Morning morning;
  RunState& rs = morning.rs();
  rs.player = tiredNoble("BOB", "Kay");
  Player king = testing::arthur(kYesterday);
  king.movesUsed = 30;
  rs.players = {tiredNoble("ANN", "Elaine"), king};
  rs.monarch = MonarchRef::tableEntry(1);

  newDay(rs);

  for (const Player& other : rs.players) {
    EXPECT_EQ(other.movesUsed + other.joustsToday + other.joustLosses, 0) << other.name;
    // A monarch away from the door is reset directly: no mark is left on him.
    EXPECT_EQ(other.flags & kWizardConsultedFlag, 0) << other.name;
  }
  EXPECT_EQ(rs.players[1].lastDate, kToday);
  // The caller's counters and his consultation are his arrival's business.
  EXPECT_EQ(rs.player.movesUsed, 14);
  EXPECT_EQ(rs.player.joustsToday, 12);
  EXPECT_NE(rs.player.flags & kWizardConsultedFlag, 0);
  EXPECT_EQ(rs.player.lastDate, kYesterday);
}

TEST(NewDayTest, MonarchWhoCallsFirstIsMarkedAndDated) {
  Morning morning;
  RunState& rs = morning.rs();
  rs.player = testing::arthur(kYesterday);
  rs.player.movesUsed = 30;
  rs.players = {tiredNoble("ANN", "Elaine")};
  rs.monarch = MonarchRef::currentPlayer();

  newDay(rs);

  EXPECT_NE(rs.player.flags & kWizardConsultedFlag, 0);
  EXPECT_EQ(rs.player.lastDate, kToday);
  EXPECT_EQ(rs.player.movesUsed, 30);  // reset by the arrival, which sees the mark
  EXPECT_EQ(rs.players[0].lastDate, kYesterday);
}

TEST(NewDayTest, TheWagesOwedStopCountingAtTheirFieldsMost) {
  Morning morning;
  RunState& rs = morning.rs();
  rs.player = testing::arthur(kYesterday);
  rs.monarch = MonarchRef::currentPlayer();
  rs.kingdom.counties[kCamelotIndex].city->coffers = INT16_MAX;
  newDay(rs);
  EXPECT_EQ(rs.kingdom.counties[kCamelotIndex].city->coffers, INT16_MAX);  // never forgiven by a wrap to 0
}

TEST(NewDayTest, EveryCityHasItsDayAndTheDragonIsFound) {
  Morning morning;
  RunState& rs = morning.rs();
  rs.player = testing::arthur(kYesterday);
  rs.monarch = MonarchRef::currentPlayer();
  Kingdom& realm = rs.kingdom;
  realm.counties[kCamelotIndex].city->coffers = 4;
  realm.counties[kCamelotIndex].city->cityFlags = kTributeTakenFlag;
  realm.counties[13].city->cityFlags |= kTributeTakenFlag;
  // An unheld city, and a held one with the dragon on it.
  for (int index : {60, 200}) {
    County& county = realm.counties[static_cast<std::size_t>(index)];
    county.terrain = Terrain::kCity;
    county.city = City{index == 200 ? "The Dragon" : "", 20, 50, kLeadersSparedFlag};
  }
  realm.counties[30].guards = kDragonGuards;  // a stale mark; the last one counts
  realm.counties[200].guards = kDragonGuards;
  // The dragon stays where it lies tonight.
  rs.rng.seed(testing::seedWhere([](Random& dice) { return dice.random(9) == 0; }));

  newDay(rs);

  EXPECT_EQ(realm.counties[kCamelotIndex].city->coffers, 5);  // one more day of wages owed
  EXPECT_EQ(realm.counties[kCamelotIndex].city->cityFlags, 0);
  EXPECT_EQ(realm.counties[13].city->coffers, 36);  // 50 + 16 income - 3 guards' 30
  EXPECT_EQ(realm.counties[13].city->cityFlags, kLeadersSparedFlag);
  EXPECT_EQ(realm.counties[60].city->coffers, 0);
  // 50 + 16 and the lair's 1000, eaten by the dragon that stays on it.
  EXPECT_EQ(realm.counties[200].city->coffers, 0);
  EXPECT_EQ(realm.dragonHoard, 1000 + 1066);
  EXPECT_EQ(rs.dragonSquare.text(), "U0");
  EXPECT_EQ(realm.counties[30].guards, 0);  // one dragon, not two
}

}  // namespace
}  // namespace bm2
