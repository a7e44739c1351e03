#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <utility>

#include "e2e/door_process.h"
#include "fakes/door_rig.h"

namespace bm2 {
namespace {

using testing::DoorProcess;
using testing::TempDir;

// A kingdom installed by the sysop's tool, and a caller on COM1.
struct InstalledKingdom {
  InstalledKingdom() {
    const std::string command = std::string(BM2_SYSOP_PATH) + " init " + dir.path().string() + " --data " +
                                BM2_DATA_DIR + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::string dorinfo;
    for (const char* line : {"THE CASTLE BBS", "MERLIN", "AMBROSIUS", "COM1", "38400 BAUD,N,8,1", "0", "JOHN",
                             "SMITH", "Camelot", "1", "100", "30"})
      dorinfo += std::string(line) + "\r\n";
    dir.write("DORINFO1.DEF", dorinfo);
  }
  size_t playersOnRoll() const { return dir.read("bm2/users.bml").size() / 136; }
  TempDir dir;
};

// Answers each of the enrolment's questions once it has been asked whole.
void enrolAsGawain(DoorProcess& door) {
  const std::pair<const char*, const char*> dialogue[] = {
      {"Press a Key <<*>>", " "},                        // the intro
      {"Press a Key <<*>>", " "},                        // the welcome
      {"(Y/N)\r\n", "y"},                                // citizenship, once its line has ended
      {"a Lord or a Lady?", "lord\r"},
      {"an alias in our kingdom? (Y/N) ", "y"},
      {"known to thy peers.\r\n           ", "Gawain\r"},
      {"Your Grace? (Y/N) ", "y"},
      {"ANSI?  (Y/N) ", "y"},
      {"80 characters in a line?  (Y/N) ", "y"},
      {"Press a Key <<*>>", " "},                        // the incognito remark
  };
  for (const auto& [prompt, keys] : dialogue) ASSERT_TRUE(door.answer(prompt, keys)) << "never asked: " << prompt;
}

// Walks to Camelot's prompt past the status report's pages; the beggar may
// stop the caller on the way, as the dice will, and gets nothing.
bool reachTheMenu(DoorProcess& door) {
  const std::vector<std::string> stops = {"Enter your selection : ", "Do you give him a piece of gold?  ",
                                          "Press a Key <<*>>"};
  for (;;) {
    const auto stop = door.waitForFirst(stops);
    if (!stop) return false;
    if (*stop == 0) return true;
    if (!door.answer(stops[*stop], *stop == 1 ? "n" : " ")) return false;
  }
}

TEST(DoorVisitTest, ANewcomerEnrolsAndLeavesWithXAndIsSaved) {
  InstalledKingdom kingdom;
  {
    DoorProcess door(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}});
    enrolAsGawain(door);
    ASSERT_TRUE(reachTheMenu(door));
    door.type("x");
    EXPECT_EQ(door.exitCode(), 0);
    EXPECT_NE(door.received.find("Now returning you to the BBS..."), std::string::npos);
  }
  EXPECT_EQ(kingdom.playersOnRoll(), 2u);
  EXPECT_EQ(kingdom.dir.read("bm2/users.bak").size(), 136u);

  // The next call is recognised: no scribe, straight to Camelot.
  DoorProcess again(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}});
  ASSERT_TRUE(reachTheMenu(again));  // intro, welcome, incognito, his status
  EXPECT_NE(again.received.find("Status of Lord Gawain"), std::string::npos);
  EXPECT_NE(again.received.find("playing incognito"), std::string::npos);
  EXPECT_EQ(again.received.find("citizen"), std::string::npos);
}

TEST(DoorVisitTest, AHangUpAtTheMenuStillSavesWithinFiveSeconds) {
  for (const bool bySignal : {false, true}) {
    InstalledKingdom kingdom;
    DoorProcess door(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}});
    enrolAsGawain(door);
    ASSERT_TRUE(reachTheMenu(door));
    const auto start = std::chrono::steady_clock::now();
    if (bySignal) {
      door.signal(SIGHUP);
    } else {
      door.hangUp();
    }
    EXPECT_EQ(door.exitCode(5), 0);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 4.5);
    EXPECT_EQ(kingdom.playersOnRoll(), 2u) << (bySignal ? "SIGHUP" : "closed line");
  }
}

TEST(DoorVisitTest, ACallerOnAnotherNodeWaitsHisTurn) {
  InstalledKingdom kingdom;
  DoorProcess first(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}});
  enrolAsGawain(first);
  ASSERT_TRUE(reachTheMenu(first));

  DoorProcess second(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}});
  ASSERT_TRUE(second.answer("Press a Key <<*>>", " "));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_NE(second.received.find("another noble holds audience"), std::string::npos);

  first.type("x");
  EXPECT_EQ(first.exitCode(), 0);
  EXPECT_EQ(kingdom.playersOnRoll(), 2u);  // the first caller's day stands

  DoorProcess third(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}});
  EXPECT_TRUE(third.waitFor("Prithee be patient"));
}

TEST(DoorVisitTest, TerminationDuringTheArrivalSavesNothing) {
  InstalledKingdom kingdom;
  const std::string before = kingdom.dir.read("bm2/users.bml");
  DoorProcess door(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}});
  ASSERT_TRUE(door.waitFor("Press a Key"));
  door.signal(SIGTERM);
  EXPECT_EQ(door.exitCode(5), 0);
  EXPECT_EQ(kingdom.dir.read("bm2/users.bml"), before);
}

}  // namespace
}  // namespace bm2
