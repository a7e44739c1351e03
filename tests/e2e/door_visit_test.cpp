#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <utility>

#include "e2e/door_process.h"
#include "e2e/host_launch.h"
#include "e2e/visit_dialogue.h"
#include "fakes/door_rig.h"

namespace bm2 {
namespace {

using testing::DoorProcess;
using testing::enrolAsGawain;
using testing::InstalledKingdom;
using testing::reachTheMenu;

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
  // The roll holds the one noble who was there at the start and the newcomer. The backup is a
  // single 136-byte record, the roll as it stood before he was saved.
  EXPECT_EQ(kingdom.playersOnRoll(), 2u);
  EXPECT_EQ(kingdom.dir.read("bm2/users.bak").size(), 136u);

  // The next call is recognised: no scribe, straight to Camelot.
  DoorProcess again(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}});
  ASSERT_TRUE(reachTheMenu(again));  // intro, welcome, incognito, his status
  EXPECT_NE(again.received.find("Status of Lord Gawain"), std::string::npos);
  EXPECT_NE(again.received.find("playing incognito"), std::string::npos);
  EXPECT_EQ(again.received.find("citizen"), std::string::npos);
}

TEST(DoorVisitTest, AHangUpSavesAndEndsAtOnceSoTheNextCallerIsLetIn) {
  struct Case {
    std::string_view name;
    testing::CallerEnd end;
    bool bySignal;
  };
  // Both kinds of line are ended in both ways, since a closed line and a SIGHUP reach the door by
  // different paths.
  const Case cases[] = {
      {"socket closed", testing::CallerEnd::Socket, false},
      {"SIGHUP on a socket", testing::CallerEnd::Socket, true},
      {"pty master closed", testing::CallerEnd::Pty, false},
      {"SIGHUP on a pty", testing::CallerEnd::Pty, true},
  };
  // A door that waits on the line takes a second or two every time; a busy
  // machine may slow one exit past the mark, so a slow one is tried again.
#if defined(__SANITIZE_ADDRESS__)
  const double mark = 0.4;
#else
  // In seconds, from the hang-up to the exit having been seen.
  const double mark = 0.1;
#endif
  for (const Case& c : cases) {
    InstalledKingdom kingdom;
    // Starts far above the mark so that the first attempt is always made; a second follows only if
    // the first was too slow.
    double fastest = 1e9;
    for (int attempt = 0; attempt < 2 && fastest >= mark; ++attempt) {
      DoorProcess door(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}}, c.end);
      // Only the first attempt meets the scribe. Its hang-up saved Gawain, so a second attempt is
      // recognised and goes straight on to the menu.
      if (attempt == 0) enrolAsGawain(door);
      ASSERT_TRUE(reachTheMenu(door)) << c.name;
      const auto start = std::chrono::steady_clock::now();
      if (c.bySignal) {
        door.signal(SIGHUP);
      } else {
        door.hangUp();
      }
      EXPECT_EQ(door.exitCode(5), 0) << c.name;
      fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      // Still two after a second attempt, so a returning noble replaces his own record and does
      // not add another.
      EXPECT_EQ(kingdom.playersOnRoll(), 2u) << c.name;
    }
    EXPECT_LT(fastest, mark) << c.name;

    // The next node's caller, on at once, finds the court free.
    DoorProcess next(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}}, c.end);
    // This line shows the newcomer was admitted; waiting for it also means enough has arrived for
    // the next check to mean something.
    EXPECT_TRUE(next.waitFor("Prithee be patient as thy arrival is announced.")) << c.name;
    EXPECT_EQ(next.received.find("another noble holds audience"), std::string::npos) << c.name;
  }
}

TEST(DoorVisitTest, AKeySentWithTheCommandBeforeItsScreenIsThrownAway) {
  InstalledKingdom kingdom;
  DoorProcess door(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}}, testing::CallerEnd::Pty);
  enrolAsGawain(door);
  ASSERT_TRUE(reachTheMenu(door));
  // One packet: the personal options, and a "q" that has not seen them.
  ASSERT_TRUE(door.answer("Enter your selection : ", "eq"));
  ASSERT_TRUE(door.waitFor("Enter the Option to Change"));
  ASSERT_TRUE(door.answer("Enter your selection : ", ""));
  EXPECT_FALSE(door.waitForFirst({"Which of these wondrous things", "Do you give him a piece of gold?"}, 0.5));
  // A "q" pressed once they are shown leaves them.
  door.type("q");
  EXPECT_TRUE(reachTheMenu(door));
  door.type("x");
  EXPECT_EQ(door.exitCode(), 0);
}

TEST(DoorVisitTest, TelnetFromAFrontEndOnThisMachineIsNoKeyOnAHostsBridge) {
  InstalledKingdom kingdom;
  testing::HostLaunch door(testing::HostIo::StdioTcp, kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}});
  enrolAsGawain(door);
  ASSERT_TRUE(reachTheMenu(door));
  const std::size_t menu = door.received.size();
  // A keep-alive (else the taxman's "q") and a window-size report (else the
  // Sorceress's "P"), as a front end passes the caller's telnet on.
  door.type("\xff\xf1");
  door.type(std::string("\xff\xfa\x1f\x00\x50\x00\x18\xff\xf0", 9));
  EXPECT_FALSE(door.waitFor("\n", 0.5, menu));
  door.type("x");
  EXPECT_EQ(door.exitCode(), 0);
  EXPECT_NE(door.received.find("Now returning you to the BBS...", menu), std::string::npos);
  const std::string log = kingdom.dir.read("sysmsgs.bm2");
  const std::string note = "The caller's line is a host's bridge, stray telnet commands taken out of the keys: its peer 127.0.0.1 is this machine\n";
  ASSERT_NE(log.find(note), std::string::npos) << log;
  EXPECT_EQ(log.find(note), log.rfind(note));  // once a call
}

TEST(DoorVisitTest, EveryByteOfTheFarewellIsTakenBeforeTheDoorExits) {
  InstalledKingdom kingdom;
  DoorProcess door(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}}, testing::CallerEnd::Pty);
  enrolAsGawain(door);
  ASSERT_TRUE(reachTheMenu(door));
  door.type("x");
  // A host that relays the pty slowly, and stops the moment the door exits.
  const int pty = door.callerFd();
  std::string tail;
  siginfo_t ended{};
  for (int step = 0; step < 1000; ++step) {
    ended.si_pid = 0;
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(door.pid()), &ended, WEXITED | WNOHANG | WNOWAIT), 0);
    if (ended.si_pid == door.pid()) break;
    char bytes[8];
    pollfd p{pty, POLLIN, 0};
    if (::poll(&p, 1, 10) > 0) {
      const ssize_t n = ::read(pty, bytes, sizeof bytes);
      if (n > 0) tail.append(bytes, static_cast<std::size_t>(n));
    }
    ::usleep(10000);
  }
  ASSERT_EQ(ended.si_pid, door.pid());
  int unread = -1;
  ASSERT_EQ(::ioctl(pty, FIONREAD, &unread), 0);
  EXPECT_EQ(unread, 0);
  EXPECT_NE(tail.find("Now returning you to the BBS..."), std::string::npos) << tail;
  EXPECT_TRUE(tail.ends_with("\x1b[2J\x1b[H")) << tail;
  EXPECT_EQ(door.exitCode(), 0);
}

TEST(DoorVisitTest, AHangUpOrTheHostsStopEndsTheWaitForTheFarewellAtOnce) {
  for (const bool bySignal : {false, true}) {
    InstalledKingdom kingdom;
    DoorProcess door(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}});
    enrolAsGawain(door);
    ASSERT_TRUE(reachTheMenu(door));
    // The caller reads no more: the farewell stays in the socket, and the
    // door waits for it to be taken, two seconds at most.
    door.type("x");
    ::usleep(300000);
    const auto start = std::chrono::steady_clock::now();
    if (bySignal) {
      door.signal(SIGTERM);
    } else {
      door.hangUp();
    }
    EXPECT_EQ(door.exitCode(5), 0) << bySignal;
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0) << bySignal;
  }
}

TEST(DoorVisitTest, ACallerOnAnotherNodeWaitsHisTurn) {
  InstalledKingdom kingdom;
  DoorProcess first(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}});
  enrolAsGawain(first);
  // The first caller must be at the menu before the second starts, or there would be nobody to
  // hold the court against him.
  ASSERT_TRUE(reachTheMenu(first));

  DoorProcess second(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}});
  ASSERT_TRUE(second.answer("Press a Key <<*>>", " "));
  // Being turned away is an ordinary ending, so the exit code is 0 and not an error.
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
  ASSERT_TRUE(door.waitFor("characters in a line?  (Y/N) "));
  door.signal(SIGTERM);
  EXPECT_EQ(door.exitCode(5), 0);
  EXPECT_EQ(kingdom.dir.read("bm2/users.bml"), before);
}

}  // namespace
}  // namespace bm2
