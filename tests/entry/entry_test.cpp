/*
 * Runs the door from its entry over fakes: a test writes a drop file into a temporary folder,
 * calls runDoor, and checks the exit code, the run state and the log. No kingdom is installed
 * there, so a run that gets past the drop file and the line stops at the log's complaint about
 * COUNTIES.BML, which marks how far it came. A line that will not open ends the run sooner, with
 * code 1. The last test leaves runDoor out and plays mainLoop through playTheCall, with the
 * player's place and flags set by hand.
 */
#include "entry/entry.h"

#include <gtest/gtest.h>

#include "camelot/camelot_rig.h"
#include "door/door_exit.h"
#include "fakes/door_rig.h"

namespace bm2 {
namespace {

using testing::DoorRig;

// A CHAIN.TXT for local play whose log is door.log in the working directory.
std::string localChain() {
  // Indexes count from 0, so lines[1] is the file's second line. The name at index 18 is the log
  // that the first test reads back.
  std::vector<std::string> lines(30, "0");
  lines[1] = "Sir Bedivere";
  lines[15] = "3600";
  lines[16] = "";
  lines[18] = "door.log";
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Both drop files lie in the folder in every case, so only the argument can decide. "DI" counts in
// either case of letters, but "DIX" shows that merely beginning with it is not enough.
TEST(EntryTest, TheArgumentChoosesTheDropFile) {
  struct Case {
    std::vector<std::string> args;
    BbsKind kind;
  };
  const Case cases[] = {{{"DI"}, BbsKind::Rbbs},   {{"dI"}, BbsKind::Rbbs}, {{}, BbsKind::Wwiv},
                        {{"CHAIN"}, BbsKind::Wwiv}, {{"DIX"}, BbsKind::Wwiv}};
  for (const Case& c : cases) {
    DoorRig rig;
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
  // Emptying the opener leaves it no line to give. It also destroys the FakeLine that rig.line
  // points to, so rig.line must not be used afterwards.
  rig.opener.next.reset();
  // The file's name is in small letters here and in capitals elsewhere; the door has to find both.
  rig.dir.write("dorinfo1.def", "BBS\nMERLIN\nAMBROSIUS\nCOM3\n\n\nJOHN\nSMITH\n\n\n\n30\n");
  EXPECT_EQ(runDoor(rig.rs, {"DI"}), 1);
  EXPECT_EQ(rig.opener.openedPort, 3);
  EXPECT_EQ(testing::undated(rig.dir.read("sysmsgs.bm2")), "JOHN SMITH Error opening port 3\n");
  EXPECT_EQ(rig.console.shown.find("Sorry"), std::string::npos);
}

TEST(EntryTest, TheLineDoor32NamesIsHandedToTheOpenerAndItsNoteLogged) {
  DoorRig rig;
  std::filesystem::create_directories(rig.dir.path() / "node1");
  // The -1 on the second line is the handle that comes back below as "fd:-1". The file sits in a
  // subfolder, yet the log is still read from the rig's own folder.
  rig.dir.write("node1/DOOR32.SYS", "2\r\n-1\r\n115200\r\nBBS\r\n1\r\nArthur Pendragon\r\nArthur\r\n100\r\n546\r\n1\r\n1\r\n");
  rig.opener.handOverNote = "the caller is on stdio";
  EXPECT_EQ(runDoor(rig.rs, {(rig.dir.path() / "node1/DOOR32.SYS").string()}), 0);
  EXPECT_EQ(rig.opener.handedOver, "fd:-1");
  EXPECT_EQ(rig.opener.openedPort, 1);
  // The kingdom is not installed: the door got as far as loading it.
  EXPECT_EQ(testing::undated(rig.dir.read("sysmsgs.bm2")), "Arthur the caller is on stdio\nArthur Failed to open COUNTIES.BML\n");
}

TEST(EntryTest, ALineTheSysopNamesMakesTheCallerRemoteOnPortOne) {
  // Local play by the drop file's word: DOOR32.SYS's comm type 0, DORINFO's COM0.
  const std::pair<std::string, std::string> files[] = {
      {"DOOR32.SYS", "0\r\n-1\r\n38400\r\nBBS\r\n2\r\nA A\r\nA\r\n50\r\n60\r\n1\r\n1\r\n"},
      {"DORINFO1.DEF", "BBS\nMERLIN\nAMBROSIUS\nCOM0\n\n\nA\n\n\n\n\n30\n"},
  };
  for (const auto& [name, content] : files) {
    DoorRig rig;
    rig.dir.write(name, content);
    // With a line named by the sysop and none to open, the run must fail on port 1; had the drop
    // file's local play been obeyed, no port would have been tried.
    rig.opener.named = true;
    rig.opener.next.reset();
    EXPECT_EQ(runDoor(rig.rs, {name}), 1) << name;
    EXPECT_TRUE(rig.rs.remote) << name;
    EXPECT_EQ(rig.opener.openedPort, 1) << name;
    EXPECT_EQ(testing::undated(rig.dir.read("sysmsgs.bm2")), "A Error opening port 1\n") << name;
  }
}

TEST(EntryTest, TheSysopsWordOnTheCallersLettersComesBeforeBbsdevDrps) {
  struct Case {
    std::optional<CharacterSet> sysopSays;
    CharacterSet set;
  };
  // The drop file says UTF-8 in both cases. It decides only while the sysop has said nothing; his
  // Ascii overrules it.
  const Case cases[] = {{std::nullopt, CharacterSet::Utf8}, {CharacterSet::Ascii, CharacterSet::Ascii}};
  for (const Case& c : cases) {
    DoorRig rig;
    rig.dir.write("BBSDEV.DRP", "1.0\nlocal\n\nArthur\nk\n80\n25\nY\nN\n\n\nUTF-8\nen\nB\nB\nM\n10\n1\nN\n");
    rig.rs.host.characterSet = c.sysopSays;
    EXPECT_EQ(runDoor(rig.rs, {"bbsdev.drp"}), 0);
    EXPECT_EQ(rig.rs.characterSet, c.set);
    // The kingdom is not installed: the door got as far as loading it.
    EXPECT_EQ(testing::undated(rig.dir.read("sysmsgs.bm2")), "Arthur Failed to open COUNTIES.BML\n");
  }
}

TEST(EntryTest, TheDiceAreSeededFromTheClockOrTheHost) {
  DoorRig fromClock;
  runDoor(fromClock.rs, {});
  Random expected;
  // Only the low 16 bits of the clock make the seed: a wall time of 65537 would give 1.
  expected.seed(fromClock.clock.wall & 0xffff);
  // Equal first draws prove the seed and also that nothing was drawn between seeding and the end
  // of the run, since an extra draw would shift the sequence.
  EXPECT_EQ(fromClock.rs.rng.draw(), expected.draw());

  DoorRig fromHost;
  fromHost.rs.host.seed = 99;
  runDoor(fromHost.rs, {});
  expected.seed(99);
  EXPECT_EQ(fromHost.rs.rng.draw(), expected.draw());
}

TEST(EntryTest, TheLoopGivesCamelotOnlyToAnUnbanishedNobleInItWhoIsNotQuesting) {
  struct Case {
    std::string_view name;
    Location at;
    std::uint16_t flags;
    bool questing, camelot;
  };
  // Each later row changes one thing from the first, so a wrong result points to the condition at
  // fault: banishment, the quest or the place.
  const Case cases[] = {
      {"a subject in Camelot", kCamelot, kMaleFlag, false, true},
      {"a banished noble at M5", kCamelot, kMaleFlag | kBanishedFlag, false, false},
      {"a noble leaving on a quest", kCamelot, kMaleFlag, true, false},
      {"a noble out on the plain", Location{'N', '5'}, kMaleFlag, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::CamelotRig rig;
    rig.rs.player.location = c.at;
    rig.rs.player.flags = c.flags;
    rig.rs.camelotQuest = c.questing;
    // This one key has to end the call in every row, whichever menu the loop opens.
    rig.press("x");
    EXPECT_TRUE(playTheCall(rig.rs, [&] { mainLoop(rig.rs); }));
    EXPECT_EQ(rig.rs.currentLocation, c.at);
    // Comparing the two truths also checks that Camelot's banner stays away where it is not due.
    EXPECT_EQ(rig.console.shown.find("THOU ART IN CAMELOT") != std::string::npos, c.camelot);
  }
}

}  // namespace
}  // namespace bm2
