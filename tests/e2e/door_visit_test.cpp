#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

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

// Answers each of the enrolment's questions once it has been asked.
void enrolAsGawain(DoorProcess& door) {
  const std::pair<const char*, const char*> dialogue[] = {
      {"Press a Key", " "},        {"Version", " "},
      {"(Y/N)", "y"},              {"a Lord or a Lady?", "lord\r"},
      {"an alias", "y"},           {"known to thy peers.", "Gawain\r"},
      {"satisfied with this name", "y"}, {"ANSI?", "y"},
      {"80 characters", "y"},      {"playing incognito", " "},
  };
  std::size_t seen = 0;
  for (const auto& [prompt, answer] : dialogue) {
    ASSERT_TRUE(door.waitFor(prompt)) << "never asked: " << prompt;
    const std::size_t at = door.received.find(prompt, seen);
    ASSERT_NE(at, std::string::npos);
    seen = at + 1;
    ::usleep(50000);
    door.type(answer);
  }
}

TEST(DoorVisitTest, ANewcomerEnrolsAndLeavesWithXAndIsSaved) {
  InstalledKingdom kingdom;
  {
    DoorProcess door(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}});
    enrolAsGawain(door);
    ASSERT_TRUE(door.waitFor("Enter your selection : "));
    door.type("x");
    EXPECT_EQ(door.exitCode(), 0);
    EXPECT_NE(door.received.find("Now returning you to the BBS..."), std::string::npos);
  }
  EXPECT_EQ(kingdom.playersOnRoll(), 2u);
  EXPECT_EQ(kingdom.dir.read("bm2/users.bak").size(), 136u);

  // The next call is recognised: no scribe, straight to Camelot.
  DoorProcess again(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}});
  ASSERT_TRUE(again.waitFor("Press a Key"));
  again.type(" ");
  ASSERT_TRUE(again.waitFor("Version"));
  ::usleep(50000);
  again.type(" ");
  ASSERT_TRUE(again.waitFor("playing incognito"));
  ::usleep(50000);
  again.type(" ");
  ASSERT_TRUE(again.waitFor("THOU ART IN CAMELOT"));
  EXPECT_EQ(again.received.find("citizen"), std::string::npos);
}

TEST(DoorVisitTest, AHangUpAtTheMenuStillSavesWithinFiveSeconds) {
  for (const bool bySignal : {false, true}) {
    InstalledKingdom kingdom;
    DoorProcess door(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}});
    enrolAsGawain(door);
    ASSERT_TRUE(door.waitFor("Enter your selection : "));
    const auto start = std::chrono::steady_clock::now();
    if (bySignal) {
      door.signal(SIGHUP);
    } else {
      door.hangUp();
    }
    EXPECT_EQ(door.exitCode(5), 0);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 4.0);
    EXPECT_EQ(kingdom.playersOnRoll(), 2u) << (bySignal ? "SIGHUP" : "closed line");
  }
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
