/*
 * Checks how a run's settings are put together: the words of the command line are parsed into
 * options, settleRun joins these with the environment and the current folder, and applyRunSettings
 * copies the result into the run. What nobody set stays an empty optional, so later code can tell
 * it from a chosen value.
 */
#include "door/run_settings.h"

#include <gtest/gtest.h>

#include "fakes/door_rig.h"

namespace bm2 {
namespace {

using testing::DoorRig;
using testing::TempDir;

TEST(RunSettingsTest, TheCommandLineAndTheEnvironmentSettleTheRun) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "kingdom");
  const std::filesystem::path here = dir.path();
  struct Case {
    const char* what;
    std::vector<std::string> words;
    DoorEnvironment environment;
    std::filesystem::path home;
    std::optional<std::string> line;
    std::optional<bool> telnet;
    std::optional<std::uint32_t> seed;
    std::optional<std::string> sysop;
    std::optional<CharacterSet> charset;
  };
  // An empty value in the expected columns means the setting must stay unset, not take a default.
  // The command line wins over the environment for the line, a relative kingdom is taken from the
  // current folder, and a seed counts only if the whole text is a number: "42x" gives none, not
  // 42.
  const Case cases[] = {
      {"nothing said", {}, {}, here, {}, {}, {}, {}, {}},
      {"the kingdom elsewhere", {"--kingdom", "kingdom"}, {}, here / "kingdom", {}, {}, {}, {}, {}},
      {"the line from the host", {}, {{}, "fd:3"}, here, "fd:3", {}, {}, {}, {}},
      {"the sysop's line first", {"--line", "stdio"}, {{}, "fd:3"}, here, "stdio", {}, {}, {}, {}},
      {"telnet off", {"--telnet=off"}, {}, here, {}, false, {}, {}, {}},
      {"a replayed visit", {}, {"4242", {}}, here, {}, {}, 4242u, {}, {}},
      {"a seed that is no number", {}, {"42x", {}}, here, {}, {}, {}, {}, {}},
      {"an empty seed", {}, {"", {}}, here, {}, {}, {}, {}, {}},
      {"the sysop named", {"--sysop", "Sam Sysop"}, {}, here, {}, {}, {}, "Sam Sysop", {}},
      {"the letters named", {"--charset", "utf8"}, {}, here, {}, {}, {}, {}, CharacterSet::Utf8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DoorOptions options = parseDoorOptions(c.words, here);
    // Stops here on a parse error, since settings made from such options would say nothing about
    // settleRun.
    ASSERT_EQ(options.action, DoorOptions::Action::Play) << options.error;
    const RunSettings settings = settleRun(options, c.environment, here);
    EXPECT_EQ(settings.home, c.home);
    // The drop file's folder stays the current one even when --kingdom moves the home.
    EXPECT_EQ(settings.dropDir, here);
    EXPECT_EQ(settings.line, c.line);
    EXPECT_EQ(settings.telnet, c.telnet);
    EXPECT_EQ(settings.host.seed, c.seed);
    EXPECT_EQ(settings.host.sysopName, c.sysop);
    EXPECT_EQ(settings.host.characterSet, c.charset);
  }
}

TEST(RunSettingsTest, TheWebFolderToRefreshAndTheToolBesideTheDoorThatRefreshesIt) {
  TempDir dir;
  const DoorOptions options = parseDoorOptions({"--publish", "www", "DI"}, dir.path());
  ASSERT_EQ(options.action, DoorOptions::Action::Play) << options.error;
  // The third environment value is the folder of the door program; the publisher's path is that
  // folder with the tool's name added. The web folder is resolved against the current folder
  // instead.
  const RunSettings settings = settleRun(options, {{}, {}, "/opt/brandmere/bin"}, dir.path());
  EXPECT_EQ(settings.host.publishTo, dir.path() / "www");
  EXPECT_EQ(settings.host.publisher, "/opt/brandmere/bin/brandmere-sysop");
  DoorRig rig;
  applyRunSettings(rig.rs, settings);
  EXPECT_EQ(rig.rs.host.publishTo, dir.path() / "www");
  // Without --publish there is no web folder, so nothing asks for a refresh.
  EXPECT_FALSE(settleRun(parseDoorOptions({}, dir.path()), {}, dir.path()).host.publishTo);
}

TEST(RunSettingsTest, TheRunKeepsWhatWasSettled) {
  TempDir elsewhere;
  RunSettings settings;
  settings.home = elsewhere.path();
  // Differs from the home, so that a mix-up of the two would show: data paths must follow the
  // home, with bm2 added, and not this folder.
  settings.dropDir = elsewhere.path() / "node2";
  settings.host.seed = 7;
  settings.host.sysopName = "Sam Sysop";
  settings.host.characterSet = CharacterSet::Ascii;
  DoorRig rig;
  applyRunSettings(rig.rs, settings);
  EXPECT_EQ(rig.rs.home, elsewhere.path());
  EXPECT_EQ(rig.rs.dataPath("users.bml"), elsewhere.path() / "bm2" / "users.bml");
  EXPECT_EQ(rig.rs.dropDir, elsewhere.path() / "node2");
  EXPECT_EQ(rig.rs.host.seed, 7u);
  EXPECT_EQ(rig.rs.host.sysopName, "Sam Sysop");
  EXPECT_EQ(rig.rs.host.characterSet, CharacterSet::Ascii);
}

}  // namespace
}  // namespace bm2
