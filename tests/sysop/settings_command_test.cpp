/*
 * Checks the two commands that show and change a kingdom's settings file. "set" reads what is
 * there, applies the KEY=VALUE words and writes the file anew, while "settings" prints the values
 * in force with their ranges. The written file is compared with settingsText(), given purses, idle
 * minutes and publish folder in that order. Refusals must leave the old file as it was, byte for
 * byte.
 */
#include "sysop/settings_command.h"

#include <gtest/gtest.h>

#include "door/kingdom_hold.h"
#include "platform/file_layer.h"
#include "state/game_settings.h"
#include "sysop/kingdom_fixture.h"

namespace bm2 {
namespace {

using sysop_fixture::sysop;
using sysop_fixture::ToolRun;
using testing::TempDir;

// The exact listing when no setting differs from its default. "(usual)" goes by the value and not
// by whether the file exists: the publish test expects this same text after a set has written the
// file.
constexpr const char* kUsualSettings =
    "JOUST_PURSES=100 (usual)\n"
    "  the tilting field's purses, in percent of the usual ones; 0 to 1000\n"
    "IDLE_MINUTES=3 (usual)\n"
    "  minutes a silent caller may wait before he is sent back to the BBS; 2 to 60\n"
    "PUBLISH= (usual)\n"
    "  the web folder refreshed after every visit that saved the kingdom; a folder of at most 255 letters without "
    "control characters, or nothing\n";

TEST(SettingsCommandTest, AKingdomWithoutTheFileHasTheUsualSettings) {
  TempDir dir;
  sysop_fixture::writeSoundKingdom(dir);
  const ToolRun run = sysop({"settings", dir.path().string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, kUsualSettings);
  // Showing the settings must not create the file as a side effect.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "bm2" / kSettingsFile));
}

// Settings take effect at the door's next start: a caller playing now does
// not stop the sysop from setting them.
TEST(SettingsCommandTest, SetWritesTheFileWholeEvenWhileACallerPlays) {
  TempDir dir;
  sysop_fixture::writeSoundKingdom(dir);
  PosixFileLayer caller;
  // This is the lock under which the roll commands refuse, so the set below must succeed in spite
  // of it.
  ASSERT_TRUE(caller.holdAlone(dir.path() / "bm2" / kInUseFile));
  const ToolRun set = sysop({"set", dir.path().string(), "joust_purses=40", "IDLE_MINUTES=10"});
  EXPECT_EQ(set.exitCode, 0) << set.err;
  // The answer repeats the keys as they were typed, though they are matched in any case; the file
  // gets the proper spelling.
  EXPECT_EQ(set.out, "joust_purses=40\nIDLE_MINUTES=10\nWritten to " + (dir.path() / "bm2/settings.txt").string() +
                         "; the door takes it at its next start.\n");
  EXPECT_EQ(dir.read("bm2/settings.txt"), settingsText({40, 10, ""}));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "bm2/settings.new"));

  // A second set changes only what it names.
  ASSERT_EQ(sysop({"set", dir.path().string(), "IDLE_MINUTES=3"}).exitCode, 0);
  const ToolRun shown = sysop({"settings", dir.path().string()});
  EXPECT_EQ(shown.exitCode, 0);
  // The line break straight after 40 shows that the first set's value survived and carries no
  // "(usual)", while 3 minutes, being the default, has the mark again.
  EXPECT_EQ(shown.out.rfind("JOUST_PURSES=40\n  the tilting", 0), 0u) << shown.out;
  EXPECT_NE(shown.out.find("IDLE_MINUTES=3 (usual)\n"), std::string::npos) << shown.out;
}

TEST(SettingsCommandTest, AValueOutsideItsRangeIsSaidAndNothingIsWritten) {
  // The numbers sit just past a limit, 1001 above 1000 and 1 below 2, or are no usable number at
  // all. A control character is echoed as "?" so that it does not reach the terminal. In the last
  // case the first assignment is good, yet it must not be written because the second one fails.
  const struct {
    std::vector<std::string_view> assignments;
    const char* said;
  } cases[] = {
      {{"JOUST_PURSES=1001"}, "JOUST_PURSES takes a whole number from 0 to 1000, not \"1001\".\n"},
      {{"IDLE_MINUTES=1"}, "IDLE_MINUTES takes a whole number from 2 to 60, not \"1\".\n"},
      {{"IDLE_MINUTES=-3"}, "IDLE_MINUTES takes a whole number from 2 to 60, not \"-3\".\n"},
      {{"JOUST_PURSES=half"}, "JOUST_PURSES takes a whole number from 0 to 1000, not \"half\".\n"},
      {{"PUBLISH=/var/www\x07"}, "PUBLISH takes a folder of at most 255 letters without control characters, or "
                                  "nothing, not \"/var/www?\".\n"},
      {{"JOUST_PURSES"}, "\"JOUST_PURSES\" is no KEY=VALUE.\n"},
      {{"IDLE_MINUTES=5", "PURSES=5"}, "no setting is called \"PURSES\" (there are JOUST_PURSES, IDLE_MINUTES, PUBLISH).\n"},
  };
  TempDir dir;
  sysop_fixture::writeSoundKingdom(dir);
  // 70 is not the default of 100, so a file rewritten with the usual values could not pass for an
  // untouched one.
  dir.write("bm2/settings.txt", "JOUST_PURSES=70\n");
  const std::string where = dir.path().string();
  for (const auto& each : cases) {
    std::vector<std::string_view> words = {"set", where};
    words.insert(words.end(), each.assignments.begin(), each.assignments.end());
    const ToolRun run = sysop(words);
    EXPECT_EQ(run.exitCode, 1) << each.said;
    EXPECT_EQ(run.err, std::string(each.said) + "Nothing was changed.\n");
    EXPECT_EQ(dir.read("bm2/settings.txt"), "JOUST_PURSES=70\n");
  }
  TempDir none;  // no kingdom at all
  // The temporary folder's own bm2 is taken away, and set must fail without making it again.
  std::filesystem::remove(none.path() / "bm2");
  EXPECT_EQ(sysop({"set", none.path().string(), "IDLE_MINUTES=5"}).exitCode, 1);
  EXPECT_FALSE(std::filesystem::exists(none.path() / "bm2"));
}

// The folder need not be there yet: publish makes it.
TEST(SettingsCommandTest, APublishFolderIsSetShownAndClearedAgain) {
  TempDir dir;
  sysop_fixture::writeSoundKingdom(dir);
  const ToolRun set = sysop({"set", dir.path().string(), "PUBLISH=/var/www/not yet made"});
  EXPECT_EQ(set.exitCode, 0) << set.err;
  // Settings that were not named are written too, at their defaults of 100 and 3.
  EXPECT_EQ(dir.read("bm2/settings.txt"), settingsText({100, 3, "/var/www/not yet made"}));
  const ToolRun shown = sysop({"settings", dir.path().string()});
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  // The leading line break pins the key to the start of a line, and the one after the folder shows
  // that "(usual)" is absent.
  EXPECT_NE(shown.out.find("\nPUBLISH=/var/www/not yet made\n  the web folder"), std::string::npos) << shown.out;

  // A key with nothing after the equals sign is a valid value for PUBLISH and turns it off, unlike
  // a word without the sign, which is refused.
  ASSERT_EQ(sysop({"set", dir.path().string(), "publish="}).exitCode, 0);
  EXPECT_EQ(sysop({"settings", dir.path().string()}).out, kUsualSettings);
}

// The sysop edited the file by hand: the lines the door passes over are
// said, and a set drops them as it writes the file anew.
TEST(SettingsCommandTest, LinesTheDoorWouldPassOverAreSaid) {
  TempDir dir;
  sysop_fixture::writeSoundKingdom(dir);
  dir.write("bm2/settings.txt", "# mine\nIDLE_MINUTES=0\nJOUST_PURSES=70\n");
  const ToolRun shown = sysop({"settings", dir.path().string()});
  // The values are listed in full on standard output, but a passed-over line makes the command
  // fail, so a script can notice it.
  EXPECT_EQ(shown.exitCode, 1);
  EXPECT_EQ(shown.out.rfind("JOUST_PURSES=70\n", 0), 0u) << shown.out;
  EXPECT_EQ(shown.err,
            "settings.txt line 2: IDLE_MINUTES takes a whole number from 2 to 60, not \"0\"; the line is passed over\n");
  const ToolRun set = sysop({"set", dir.path().string(), "IDLE_MINUTES=4"});
  // Here the bad line is no failure, because writing the file anew has just removed it.
  EXPECT_EQ(set.exitCode, 0) << set.err;
  EXPECT_EQ(set.err, "Dropped from settings.txt: line 2, IDLE_MINUTES takes a whole number from 2 to 60, not \"0\".\n");
  // 70 is carried over from the good line and 4 comes from the command; the text is built from the
  // values alone, so the handwritten remark is gone.
  EXPECT_EQ(dir.read("bm2/settings.txt"), settingsText({70, 4, ""}));
}

}  // namespace
}  // namespace bm2
