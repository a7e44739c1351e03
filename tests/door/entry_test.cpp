/*
 * Runs the door from its arguments to its return code with runDoor, on a rig of fakes. The tests
 * lay out drop files or settings first, then judge the run by the code, the log, the BbsKind and
 * the random generator it leaves behind.
 */
#include "door/entry.h"

#include <gtest/gtest.h>

#include "fakes/door_rig.h"

namespace bm2 {
namespace {

using testing::DoorRig;

// A CHAIN.TXT for local play whose log is door.log in the working directory.
std::string localChain() {
  // Indexes count from 0, so lines[18], the log's name, is the nineteenth line of the file.
  std::vector<std::string> lines(30, "0");
  lines[1] = "Sir Bedivere";
  lines[15] = "3600";
  lines[16] = "";
  lines[18] = "door.log";
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

TEST(EntryTest, TheArgumentChoosesTheDropFile) {
  struct Case {
    std::vector<std::string> args;
    BbsKind kind;
  };
  // Case does not matter but the whole word must match: DIX falls back to Wwiv.
  const Case cases[] = {{{"DI"}, BbsKind::Rbbs},   {{"dI"}, BbsKind::Rbbs}, {{}, BbsKind::Wwiv},
                        {{"CHAIN"}, BbsKind::Wwiv}, {{"DIX"}, BbsKind::Wwiv}};
  for (const Case& c : cases) {
    DoorRig rig;
    // Both drop files are present in each case, so the argument alone decides.
    rig.dir.write("DORINFO1.DEF", "BBS\nMERLIN\nAMBROSIUS\nCOM0\n\n\nJOHN\nSMITH\n\n\n\n30\n");
    rig.dir.write("chain.txt", localChain());
    EXPECT_EQ(runDoor(rig.rs, c.args), 0);
    EXPECT_EQ(rig.rs.bbsKind, c.kind);
    // Either way the door got as far as the kingdom, which is not installed.
    const std::string log = rig.dir.read(c.kind == BbsKind::Rbbs ? "sysmsgs.bm2" : "door.log");
    EXPECT_NE(log.find("Failed to open COUNTIES.BML"), std::string::npos);
  }
}

TEST(EntryTest, APortThatWillNotOpenEndsWithCodeOneAndNoSorry) {
  DoorRig rig;
  // With nothing to hand out, the opener fails.
  rig.opener.next.reset();
  rig.dir.write("dorinfo1.def", "BBS\nMERLIN\nAMBROSIUS\nCOM3\n\n\nJOHN\nSMITH\n\n\n\n30\n");
  EXPECT_EQ(runDoor(rig.rs, {"DI"}), 1);
  EXPECT_EQ(rig.opener.openedPort, 3);
  EXPECT_EQ(rig.dir.read("sysmsgs.bm2"), "JOHN SMITH Error opening port 3\n");
  EXPECT_EQ(rig.console.shown.find("Sorry"), std::string::npos);
}

TEST(EntryTest, TheDiceAreSeededFromTheClockOrTheHost) {
  DoorRig fromClock;
  runDoor(fromClock.rs, {});
  // An equal seed gives an equal first draw, provided runDoor itself drew none.
  Random expected;
  expected.seed(fromClock.clock.wall & 0xffff);
  EXPECT_EQ(fromClock.rs.rng.draw(), expected.draw());

  DoorRig fromHost;
  fromHost.rs.host.seed = 99;
  runDoor(fromHost.rs, {});
  expected.seed(99);
  EXPECT_EQ(fromHost.rs.rng.draw(), expected.draw());
}

}  // namespace
}  // namespace bm2
