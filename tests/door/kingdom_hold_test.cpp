/*
 * Checks that one run at a time holds the kingdom, by a lock on inuse.lck in the bm2 folder. A
 * hold belongs to the file layer that took it and ends with that layer, so each rival caller here
 * is a PosixFileLayer of its own. The first tests drive a whole door run; the last drives only the
 * waiting, on a fake clock.
 */
#include "door/kingdom_hold.h"

#include <gtest/gtest.h>

#include "entry/entry.h"
#include "fakes/door_rig.h"
#include "fakes/fake_clock.h"
#include "fakes/kingdom_fixture.h"

namespace bm2 {
namespace {

using testing::DoorRig;

constexpr const char* kDorinfo = "BBS\nMERLIN\nAMBROSIUS\nCOM0\n\n\nJOHN\nSMITH\n\n\n\n30\n";

TEST(KingdomHoldTest, ASecondCallerIsTurnedAwayWhileTheKingdomIsHeldAndLetInAfter) {
  DoorRig rig;
  testing::installKingdom(rig, {testing::arthur("1/1/99")});
  rig.dir.write("DORINFO1.DEF", kDorinfo);
  const std::string roll = rig.dir.read("bm2/users.bml");
  rig.console.press(1, " ");

  // Kept behind a pointer so that the reset further down can end this hold in mid-test.
  auto otherNode = std::make_unique<PosixFileLayer>();
  ASSERT_TRUE(otherNode->holdAlone(rig.dir.path() / "bm2" / "inuse.lck"));
  EXPECT_EQ(runDoor(rig.rs, {"DI"}), 0);
  EXPECT_NE(rig.console.shown.find("another noble holds audience"), std::string::npos);
  EXPECT_EQ(rig.console.shown.find("Prithee"), std::string::npos);  // the kingdom was never read
  EXPECT_EQ(testing::undated(rig.dir.read("sysmsgs.bm2")),
            "JOHN SMITH Turned away: Brandmere! II is in use by another caller\n");
  EXPECT_EQ(rig.dir.read("bm2/users.bml"), roll);

  // Once the other caller has gone, the same layer may hold it for itself.
  otherNode.reset();
  EXPECT_TRUE(rig.rs.files->holdAlone(rig.dir.path() / "bm2" / "inuse.lck"));
  // The rig's layer has the hold now, so a third layer must be refused. This shows that the
  // success above really took the lock.
  PosixFileLayer thirdNode;
  EXPECT_FALSE(thirdNode.holdAlone(rig.dir.path() / "bm2" / "inuse.lck"));
}

TEST(KingdomHoldTest, AKingdomNotInstalledIsNoRefusalButTheUsualFatalStop) {
  DoorRig rig;
  // With the folder gone the lock cannot be taken either, yet that must not be reported as another
  // caller.
  std::filesystem::remove_all(rig.dir.path() / "bm2");
  rig.dir.write("DORINFO1.DEF", kDorinfo);
  EXPECT_EQ(runDoor(rig.rs, {"DI"}), 0);
  EXPECT_EQ(testing::undated(rig.dir.read("sysmsgs.bm2")), "JOHN SMITH Failed to open COUNTIES.BML\n");
}

// A layer whose hold is refused until a given look, as while a caller's run
// is finishing its departure.
class HeldUntil : public PosixFileLayer {
 public:
  explicit HeldUntil(int freeAtLook) : freeAt_(freeAtLook) {}
  bool holdAlone(const std::filesystem::path& path) override {
    // Counted before the comparison, so the first look is 1. The real lock is tried only from look
    // freeAt_ on.
    ++looks;
    return looks >= freeAt_ && PosixFileLayer::holdAlone(path);
  }
  int looks = 0;

 private:
  int freeAt_;
};

TEST(KingdomHoldTest, APublisherWaitsALittleForTheCallerToLetGo) {
  struct Case {
    const char* name;
    int freeAtLook;
    double wait;
    bool held;
    int looks;
    double waited;
  };
  // Looks come a quarter of a second apart, the first at once: look 5 follows 4 x 0.25 = 1 second
  // of waiting, and ten seconds allow 1 + 40 = 41 looks. Look 1000 is never reached.
  const Case cases[] = {
      {"free at once", 1, 10, true, 1, 0},
      {"free after a second", 5, 10, true, 5, 1},
      {"still held after ten seconds", 1000, 10, false, 41, 10},
      {"no waiting asked", 1000, 0, false, 1, 0},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    testing::FakeClock clock;
    HeldUntil files(c.freeAtLook);
    EXPECT_EQ(holdTheKingdomWaiting(files, clock, dir.path() / "bm2", c.wait), c.held) << c.name;
    EXPECT_EQ(files.looks, c.looks) << c.name;
    EXPECT_DOUBLE_EQ(clock.time, c.waited) << c.name;
  }
  // The real hold: another program's, let go of while the publisher waits.
  testing::TempDir dir;
  testing::FakeClock clock;
  PosixFileLayer caller;
  ASSERT_TRUE(caller.holdAlone(dir.path() / "bm2" / kInUseFile));
  PosixFileLayer publisher;
  EXPECT_FALSE(holdTheKingdomWaiting(publisher, clock, dir.path() / "bm2", 1));
}

}  // namespace
}  // namespace bm2
