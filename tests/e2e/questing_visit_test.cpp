#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/door_process.h"
#include "e2e/visit_dialogue.h"
#include "state/users_file.h"

namespace bm2 {
namespace {

using testing::DoorProcess;
using testing::enrolAsGawain;
using testing::InstalledKingdom;
using testing::reachTheMenu;

constexpr const char* kQuestingMenuEnd = "    (?)  Toggle Expert Mode On/Off\r\n";

// Gawain's record as the kingdom saved it (he is last on the roll).
Player gawainOnDisk(const InstalledKingdom& kingdom) {
  const std::string bytes = kingdom.dir.read("bm2/users.bml");
  const UsersFileLoad load = decodeUsersFile(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), "");
  EXPECT_FALSE(load.roll.table.empty());
  return load.roll.table.empty() ? Player{} : load.roll.table.back();
}

// Presses a key at every pause until `heading` comes.
bool pauseUntil(DoorProcess& door, const std::string& heading) {
  const std::vector<std::string> stops = {heading, "Press a Key <<*>>"};
  for (;;) {
    const auto stop = door.waitForFirst(stops);
    if (!stop) return false;
    if (*stop == 0) return true;
    if (!door.answer(stops[1], " ")) return false;
  }
}

// One march from the questing menu.
void marchFromTheMenu(DoorProcess& door, const std::string& direction) {
  EXPECT_TRUE(door.answer(kQuestingMenuEnd, "t"));
  EXPECT_TRUE(door.answer("Direction? (+ to remain)  ", direction + "\r"));
}

TEST(QuestingVisitTest, ANewcomerRidesOutOfCamelotAndBackAndTheRoadIsSaved) {
  InstalledKingdom kingdom;
  int moves = -1;
  {
    DoorProcess door(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}});
    enrolAsGawain(door);
    ASSERT_TRUE(reachTheMenu(door));
    door.type("q");
    ASSERT_TRUE(pauseUntil(door, "Thou art at M5 on a quest for adventure and riches!"));  // past the taxman
    marchFromTheMenu(door, "n");  // Pendragon Fields, a plain
    const std::size_t rode = door.received.size();
    ASSERT_TRUE(door.answer("Press a Key <<*>>", " "));
    // The plain's fast ride may spare the move.
    moves = door.received.find("this move is not counted", rode) == std::string::npos ? 1 : 0;
    ASSERT_TRUE(door.waitFor("Thou art at M4 on a quest for adventure and riches!"));
    ASSERT_TRUE(door.answer(kQuestingMenuEnd, "x"));
    EXPECT_EQ(door.exitCode(), 0);
  }
  Player gawain = gawainOnDisk(kingdom);
  EXPECT_EQ(gawain.name, "Gawain");
  EXPECT_EQ(gawain.location, (Location{'M', '4'}));
  EXPECT_EQ(gawain.movesUsed, moves);
  EXPECT_EQ(gawain.knownMap.rows[4], 1u << 12);
  EXPECT_EQ(gawain.knownMap.rows[5], 1u << 12);

  // The next call finds him where he stopped, out on the road, and he rides home.
  {
    DoorProcess door(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}});
    // The intro, the welcome, the incognito remark and the status report.
    ASSERT_TRUE(pauseUntil(door, "Thou art at M4 on a quest for adventure and riches!"));
    marchFromTheMenu(door, "s");
    ASSERT_TRUE(reachTheMenu(door));  // Camelot's, straight after the arrival
    door.type("x");
    EXPECT_EQ(door.exitCode(), 0);
  }
  gawain = gawainOnDisk(kingdom);
  EXPECT_EQ(gawain.location, kCamelot);
  EXPECT_EQ(gawain.movesUsed, moves + 1);  // Camelot has no plain to ride fast over
  EXPECT_EQ(gawain.knownMap.rows[4], 1u << 12);
}

}  // namespace
}  // namespace bm2
