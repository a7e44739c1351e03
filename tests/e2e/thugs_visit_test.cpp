// Two callers in turn on the real door: one hires highwaymen against the
// other, who meets them on his next call, and the hirer reads their letter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "e2e/door_process.h"
#include "e2e/visit_dialogue.h"
#include "fakes/door_rig.h"

namespace bm2 {
namespace {

using testing::DoorProcess;
using testing::enrolAs;
using testing::reachTheMenu;
using testing::TempDir;

// One kingdom folder serves several calls. Each call overwrites the same drop file and starts a
// new door on that folder, so callers take turns, and what one leaves on disk is what the next one
// finds.
struct TwoCallersKingdom {
  TwoCallersKingdom() { testing::installKingdom(dir); }
  // The BBS writes the caller's drop file and starts the door.
  std::unique_ptr<DoorProcess> call(const char* first, const char* last) {
    testing::callerIs(dir, first, last);
    return std::make_unique<DoorProcess>(dir.path(), std::vector<std::string>{"DI"},
                                         std::map<std::string, std::string>{{"BM2_LINE", "stdio"}});
  }
  TempDir dir;
};

TEST(ThugsVisitTest, HighwaymenHiredByOneCallerWaylayTheOtherAndReportToTheHirer) {
  TwoCallersKingdom kingdom;
  {
    auto kay = kingdom.call("MARY", "JONES");
    enrolAs(*kay, "Kay");
    // Kay enrols and leaves first, so that he is on the roll when the hirer names him.
    ASSERT_TRUE(reachTheMenu(*kay, 20));
    kay->type("x");
    ASSERT_EQ(kay->exitCode(), 0);
  }
  {
    auto gawain = kingdom.call("JOHN", "SMITH");
    enrolAs(*gawain, "Gawain");
    ASSERT_TRUE(reachTheMenu(*gawain, 20));
    // Each answer waits for its own prompt, so the order must follow the dialogue. The 1 typed at
    // the price is the size of the band, which Kay later reads as "a band of 1 highwayman".
    const std::pair<const char*, const char*> hiring[] = {
        {"Enter your selection : ", "h"},
        {"(L)eft, (R)ight, or (E)xit? : ", "l"},
        {"at 75 coins apiece?  ", "1\r"},
        {"he snarls.   ", "kay\r"},
        {"attempt #1?  ", "3\r"},
        {"attempt #2?  ", "4\r"},
        {"(<CR> for no message)\r\n", "The road is long, Kay.\r"},
    };
    for (const auto& [prompt, keys] : hiring) ASSERT_TRUE(gawain->answer(prompt, keys)) << prompt;
    ASSERT_TRUE(gawain->waitFor("So be it!"));
    ASSERT_TRUE(reachTheMenu(*gawain, 20));
    gawain->type("x");
    ASSERT_EQ(gawain->exitCode(), 0);
  }
  {
    // Kay rides out of Camelot and marches about the fields until the
    // band finds him on his third move.
    auto kay = kingdom.call("MARY", "JONES");
    ASSERT_TRUE(reachTheMenu(*kay, 20));
    kay->type("q");
    // The index of the stop decides the answer below: 0 is the questing menu, 1 the question of
    // direction, 2 a pause.
    const std::vector<std::string> stops = {"Toggle Expert Mode On/Off\r\n", "Direction? (+ to remain)  ",
                                            "Press a Key <<*>>"};
    // The first march takes W; after that 1 + marches % 2 picks S when marches is 1, N when it is
    // 2, S again at 3. North and south cancel out, so Kay stays in the column he reached.
    const char* const directions[] = {"W", "N", "S"};
    int marches = 0;
    bool attacked = false;
    // The bound ends a ride on which the band never comes, and the check after the loop then
    // fails.
    for (int step = 0; step < 200; ++step) {
      const auto stop = kay->waitForFirst(stops, 20);
      ASSERT_TRUE(stop) << kay->received.substr(kay->received.size() > 2000 ? kay->received.size() - 2000 : 0);
      // The search covers all that this call has received, so once true it stays true. The pauses
      // that follow the attack are still answered, and he leaves only when the menu is back.
      attacked = kay->received.find("Thou hast been attacked by a band of 1 highwayman!") != std::string::npos;
      if (*stop == 0 && attacked) {
        ASSERT_TRUE(kay->answer(stops[0], "x"));
        break;
      }
      const std::string keys = *stop == 0   ? "t"
                               : *stop == 1 ? std::string(directions[marches == 0 ? 0 : 1 + marches % 2]) + "\r"
                                            : " ";
      if (*stop == 1) ++marches;
      ASSERT_TRUE(kay->answer(stops[*stop], keys));
    }
    ASSERT_TRUE(attacked);
    EXPECT_EQ(kay->exitCode(), 0);
    EXPECT_NE(kay->received.find("STATUS of the BATTLE"), std::string::npos);
  }
  {
    auto gawain = kingdom.call("JOHN", "SMITH");
    const std::vector<std::string> stops = {"*** A CARRIER PIGEON HATH ARRIVED ***", "Press a Key <<*>>"};
    // Pauses are passed until the pigeon comes or the door falls silent; in the second case the
    // wait below fails.
    for (auto stop = gawain->waitForFirst(stops, 20); stop && *stop == 1; stop = gawain->waitForFirst(stops, 20))
      ASSERT_TRUE(gawain->answer(stops[1], " "));
    EXPECT_TRUE(gawain->waitFor("was attacked by your highwaymen, who", 20));
    // Only the column is compared, as the row depends on which march met the band.
    EXPECT_NE(gawain->received.find("Lord Kay at L"), std::string::npos);
  }
  // The contract that struck is gone from the file.
  EXPECT_EQ(kingdom.dir.read("bm2/thugs.bml"), "");
}

}  // namespace
}  // namespace bm2
