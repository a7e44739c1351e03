/*
 * Runs the built programs as a sysop would after installing them, checking exit codes, output and
 * the files left behind. The first test installs into a temporary prefix, moves that tree and sets
 * up a kingdom from its new place, so the tool has to find its data relative to itself. The second
 * passes settings from the tool to the door through settings.txt, then reads the door's log for
 * what it refused. Each test works in temporary folders of its own, and its steps build on one
 * another in order.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "e2e/door_process.h"
#include "e2e/shell_run.h"
#include "e2e/visit_dialogue.h"
#include "fakes/door_rig.h"

namespace bm2 {
namespace {

using testing::shell;
using testing::ShellRun;
using testing::TempDir;

TEST(PackageInstallTest, AnInstalledCopySetsUpAKingdomFromWhereverItIsCopied) {
  TempDir staging;
  const std::filesystem::path prefix = staging.path() / "opt" / "brandmere";
  const ShellRun install =
      shell(std::string(BM2_CMAKE) + " --install " + BM2_BUILD_DIR + " --prefix " + prefix.string());
  ASSERT_EQ(install.exitCode, 0) << install.output;
  for (const char* file : {"bin/brandmere", "bin/brandmere-sysop", "share/brandmere/kingdom.map",
                           "share/brandmere/textmsg.bml", "share/doc/brandmere/README.md",
                           "share/brandmere/hosts/synchronet/install-xtrn.ini",
                           "share/brandmere/hosts/enigma/brandmere-menu.hjson",
                           "share/brandmere/hosts/enigma/brandmere-events.hjson",
                           "share/doc/brandmere/hosts/synchronet.md"})
    EXPECT_TRUE(std::filesystem::exists(prefix / file)) << file;

  // The sysop moves the install elsewhere; it finds its own sources there,
  // started from a folder that has no data/ of its own.
  const std::filesystem::path moved = staging.path() / "srv" / "bbs" / "doors";
  // A rename does not create missing folders, so the parent of the new place must exist first.
  std::filesystem::create_directories(moved.parent_path());
  std::filesystem::rename(prefix, moved);
  TempDir node;
  // BM2_DATA is taken out of the environment so that it cannot point the tool to its data.
  const ShellRun init = shell("cd " + node.path().string() + " && env -u BM2_DATA " + (moved / "bin/brandmere-sysop").string() +
                         " init " + (node.path() / "kingdom").string());
  EXPECT_EQ(init.exitCode, 0) << init.output;
  EXPECT_NE(init.output.find("from " + (moved / "share/brandmere").string()), std::string::npos) << init.output;
  EXPECT_NE(init.output.find("is sound."), std::string::npos) << init.output;

  const ShellRun version = shell((moved / "bin/brandmere").string() + " --version");
  EXPECT_EQ(version.exitCode, 0);
  // The whole output is compared, so this text has to change along with the program's version.
  EXPECT_EQ(version.output, "Brandmere! II 3.3.1b\n");
}

// The sysop sets his kingdom's settings with the tool and edits the file by
// hand; the door takes what it can at its start, says in the log what it
// cannot, and plays on.
TEST(SettingsInstallTest, TheDoorReadsTheSettingsTheToolWrites) {
  testing::InstalledKingdom kingdom;
  const std::string where = kingdom.dir.path().string();
  const ShellRun set = shell(std::string(BM2_SYSOP_PATH) + " set " + where + " JOUST_PURSES=150");
  ASSERT_EQ(set.exitCode, 0) << set.output;
  const std::string written = kingdom.dir.read("bm2/settings.txt");
  // The line breaks at both ends make this a whole line, not part of a longer one.
  EXPECT_NE(written.find("\nJOUST_PURSES=150\n"), std::string::npos) << written;
  kingdom.dir.write("bm2/settings.txt", written + "IDLE_MINUTES=forever\n");
  {
    // The block ends the door object's life before the roll and the log are read.
    testing::DoorProcess door(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}});
    testing::enrolAsGawain(door);
    ASSERT_TRUE(testing::reachTheMenu(door));
    door.type("x");
    EXPECT_EQ(door.exitCode(), 0);
  }
  EXPECT_EQ(kingdom.playersOnRoll(), 2u);
  const std::string log = kingdom.dir.read("sysmsgs.bm2");
  // The number 8 counts on the tool having written seven lines before the one added by hand; a
  // change to what it writes moves it.
  EXPECT_NE(log.find("settings.txt line 8: IDLE_MINUTES takes a whole number from 2 to 60, not \"forever\"; the line "
                     "is passed over\n"),
            std::string::npos)
      << log;
  // The setting the door accepted leaves no mention in the log.
  EXPECT_EQ(log.find("JOUST_PURSES"), std::string::npos) << log;
}

}  // namespace
}  // namespace bm2
