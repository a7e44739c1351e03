/*
 * Writes a small bm2/settings.txt into a temporary game folder, runs readSysopSettings on it, and
 * checks the three places its result lands: rs.settings, rs.host.publishTo and door.log. A line
 * that is refused costs only itself, so the values on other lines still count. The file and any
 * command-line folder have to be in place before the call, because reading combines the two. Each
 * case takes a fresh rig, so no setting or log line carries over.
 */
#include "door/sysop_settings.h"

#include <gtest/gtest.h>

#include "fakes/door_rig.h"

namespace bm2 {
namespace {

using testing::DoorRig;

// With the log named here, a missing door.log means that nothing was logged, not that the message
// had nowhere to go.
struct SettingsRig : DoorRig {
  SettingsRig() {
    rs.bbsKind = BbsKind::Wwiv;
    rs.logFileName = "door.log";
  }
};

TEST(SysopSettingsTest, WithoutTheFileTheGamePlaysAsItAlwaysHas) {
  SettingsRig rig;
  readSysopSettings(rig.rs);
  EXPECT_EQ(rig.rs.settings, GameSettings{});
  EXPECT_FALSE(std::filesystem::exists(rig.dir.path() / "door.log"));
}

TEST(SysopSettingsTest, TheSysopsValuesAreTakenAndEveryLineThatCannotBeIsLogged) {
  SettingsRig rig;
  rig.dir.write("bm2/settings.txt", "JOUST_PURSES=40\nIDLE_MINUTES=0\nlances=long\n");
  readSysopSettings(rig.rs);
  EXPECT_EQ(rig.rs.settings, (GameSettings{40, 3, ""}));
  EXPECT_EQ(rig.dir.read("door.log"),
            "settings.txt line 2: IDLE_MINUTES takes a whole number from 2 to 60, not \"0\"; the line is passed over\n"
            "settings.txt line 3: no setting is called \"lances\" (there are JOUST_PURSES, IDLE_MINUTES, PUBLISH); the "
            "line is passed over\n");
}

// The sysop's PUBLISH folder is where a saving departure publishes, a
// relative one inside the kingdom, unless the door's --publish named one.
TEST(SysopSettingsTest, ThePublishFolderIsTheCommandLinesElseTheKingdoms) {
  const struct {
    const char* file;
    std::optional<std::filesystem::path> commandLine;
    std::optional<std::filesystem::path> publishTo;  // nothing: no publishing, as without the setting
  } cases[] = {
      {"", std::nullopt, std::nullopt},
      {"PUBLISH=\n", std::nullopt, std::nullopt},
      {"PUBLISH=/var/www/kingdom\n", std::nullopt, "/var/www/kingdom"},
      {"PUBLISH=/var/www/kingdom\n", "/srv/door-said", "/srv/door-said"},
      {"", "/srv/door-said", "/srv/door-said"},
      {"PUBLISH=/var/\x1b[2J\n", std::nullopt, std::nullopt},  // passed over, and logged
  };
  for (const auto& each : cases) {
    SettingsRig rig;
    rig.dir.write("bm2/settings.txt", each.file);
    // Set before the file is read, so that a PUBLISH line meets a folder already chosen and has to
    // leave it alone.
    rig.rs.host.publishTo = each.commandLine;
    readSysopSettings(rig.rs);
    EXPECT_EQ(rig.rs.host.publishTo, each.publishTo) << each.file;
  }
  SettingsRig relative;
  relative.dir.write("bm2/settings.txt", "PUBLISH=web/pages\n");
  readSysopSettings(relative.rs);
  EXPECT_EQ(relative.rs.host.publishTo, relative.rs.home / "web/pages");
  EXPECT_TRUE(relative.rs.host.publishTo->is_absolute()) << *relative.rs.host.publishTo;
}

TEST(SysopSettingsTest, AFileThatCannotBeReadIsLoggedAndTheUsualValuesKept) {
  SettingsRig rig;
  // The path exists but holds no readable text, which must be told apart from having no file at
  // all: that case logs nothing.
  std::filesystem::create_directories(rig.dir.path() / "bm2/settings.txt");  // a folder, not a file
  readSysopSettings(rig.rs);
  EXPECT_EQ(rig.rs.settings, GameSettings{});
  EXPECT_EQ(rig.dir.read("door.log"), "Could not read bm2/settings.txt; the usual settings are kept\n");
}

}  // namespace
}  // namespace bm2
