/*
 * Exercises the two loads that begin a visit, first the kingdom and then the roll of users,
 * against files that are missing, cut short or out of range. Damage that cannot be mended ends the
 * call inside playTheCall with a line in door.log, while smaller damage is repaired and the load
 * goes on. Each case builds its own rig, so no file or log line carries over to the next.
 */
#include <gtest/gtest.h>

#include "door/door_exit.h"
#include "fakes/kingdom_fixture.h"
#include "visit/kingdom_load.h"
#include "visit/users_load.h"
#include "entry/entry.h"

namespace bm2 {
namespace {

using testing::DoorRig;

std::string bytesText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Each broken counties file stops the run after the "Prithee" line with the
// same log line; nothing else is shown.
TEST(KingdomLoadingTest, AMissingOrBrokenCountiesFileIsTheFatalStop) {
  const std::string whole = bytesText(encodeCountiesFile(testing::smallKingdom()));
  std::string badTerrain = whole;
  badTerrain[24] = 9;  // A0's terrain code
  // The three cases are no file at all, a file cut to its first 1000 bytes, and one of full length
  // with a single bad byte.
  const std::optional<std::string> files[] = {std::nullopt, whole.substr(0, 1000), badTerrain};
  for (const std::optional<std::string>& file : files) {
    DoorRig rig;
    rig.rs.logFileName = "door.log";
    if (file) rig.dir.write("bm2/counties.bml", *file);
    EXPECT_TRUE(playTheCall(rig.rs, [&] { loadKingdom(rig.rs); }));
    EXPECT_NE(rig.dir.read("door.log").find("Failed to open COUNTIES.BML\n"), std::string::npos);
    const std::string& shown = rig.console.shown;
    // Exactly 16 characters stand before this line on the console, so a change to what is shown
    // ahead of it fails here.
    EXPECT_EQ(shown.find("Prithee be patient as thy arrival is announced."), 16u);
    EXPECT_NE(shown.find("Sorry, the program is not operational"), std::string::npos);
  }
}

TEST(KingdomLoadingTest, AKingdomWithoutItsHoardLoadsWithADeadDragon) {
  DoorRig rig;
  Kingdom realm = testing::smallKingdom();
  realm.dragonHoard = 5000;
  const std::string whole = bytesText(encodeCountiesFile(realm));
  // The hoard is the last 4 bytes of the file. Cutting them off must give 0 rather than the 5000
  // set above, with the counties before them still read.
  rig.dir.write("bm2/counties.bml", whole.substr(0, whole.size() - 4));
  rig.rs.rng.seed(7);
  loadKingdom(rig.rs);
  EXPECT_EQ(rig.rs.kingdom.dragonHoard, 0);
  EXPECT_EQ(rig.rs.kingdom.counties[13].city->owner, "Lord Kay");
  EXPECT_NE(rig.rs.wizardSquare, kCamelot);
  EXPECT_TRUE(rig.rs.wizardSquare.isSquare());
}

TEST(KingdomLoadingTest, TheWizardNeverHidesInCamelot) {
  Random rng;
  // The draw is random, so many seeds are tried; one seed that lands on Camelot is enough to fail.
  for (std::uint32_t seed = 0; seed < 3000; ++seed) {
    rng.seed(seed);
    EXPECT_NE(drawWizardSquare(rng), kCamelot);
  }
}

TEST(UsersLoadingTest, BrokenRollsStopTheRunWithTheirLogLines) {
  std::vector<Player> tooMany = {testing::arthur("1/1/26")};
  // Arthur and these 55 make 56, one more than the roll may hold.
  for (int i = 0; i < 55; ++i) tooMany.push_back(newPlayer("C" + std::to_string(i), "N" + std::to_string(i), true, false, true, "1/1/26"));
  struct Case {
    std::string_view name;
    std::optional<std::vector<Player>> roll;
    std::string_view logged;
  };
  const Case cases[] = {
      {"no users file", std::nullopt, "Failed to open USERS.BML\n"},
      {"no monarch", std::vector<Player>{newPlayer("KAY", "Kay", true, false, true, "1/1/26")},
       "There is no designated king!\n"},
      {"fifty-six players", tooMany, "more than the roll's 55\n"},
  };
  for (const Case& c : cases) {
    DoorRig rig;
    testing::installKingdom(rig, c.roll.value_or(std::vector<Player>{}));
    // Installing an empty roll and then deleting it leaves the counties file in place, so the
    // missing users file is the one thing wrong.
    if (!c.roll) std::filesystem::remove(rig.dir.path() / "bm2" / "users.bml");
    rig.rs.logFileName = "door.log";
    rig.rs.callerName = "KAY";
    EXPECT_TRUE(playTheCall(rig.rs, [&] { loadUsers(rig.rs); })) << c.name;
    EXPECT_NE(rig.dir.read("door.log").find(c.logged), std::string::npos) << c.name;
  }
}

TEST(UsersLoadingTest, AStrayLocationIsReadAsCamelotAndLogged) {
  DoorRig rig;
  Player kay = newPlayer("KAY", "Kay", true, false, true, "1/1/26");
  kay.location = Location{'?', 'x'};
  testing::installKingdom(rig, {testing::arthur("1/1/26"), kay});
  rig.rs.logFileName = "door.log";
  rig.rs.callerName = "KAY";
  // Called without playTheCall, since a bad square is mended and must not end the call.
  ASSERT_TRUE(loadUsers(rig.rs));
  EXPECT_EQ(rig.rs.player.location, kCamelot);
  EXPECT_NE(rig.dir.read("door.log").find("read as M5"), std::string::npos);
  EXPECT_EQ(monarchRecord(rig.rs).name, "Arthur the Impotent");
}

}  // namespace
}  // namespace bm2
