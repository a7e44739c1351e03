/*
 * Installs the game's own data into temporary directories and looks at what is left on the disk. A
 * sound install is checked again with checkKingdom and by decoding the users and counties files.
 * The refusals come next: over an existing kingdom, while a caller holds it, and from faulty
 * sources, where the target must stay as it was. The last test makes a write fail midway, which
 * has to be told apart from a refusal by the partial flag.
 */
#include "sysop/installation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/file_layer.h"
#include "platform/files.h"
#include "door/kingdom_hold.h"
#include "state/counties_file.h"
#include "state/users_file.h"
#include "sysop/data_check.h"
#include "sysop/kingdom_fixture.h"

namespace bm2 {
namespace {

using testing::TempDir;

// The real sources, the same directory the fixture hands to the sysop's commands.
const std::filesystem::path kData = BM2_DATA_DIR;

TEST(InstallTest, TheGamesDataInstallsASoundKingdom) {
  TempDir dir;
  const Installation installation = installKingdom(kData, dir.path(), false);
  ASSERT_TRUE(installation.installed) << sysop_fixture::describeAll(installation.problems);
  const std::vector<SourceProblem> problems = checkKingdom(dir.path());
  EXPECT_TRUE(problems.empty()) << sysop_fixture::describeAll(problems);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "bm2/bm2note.bml"));
  // Screens and libraries go in as the sysop wrote them.
  EXPECT_EQ(dir.read("bm2/textmsg.bml"), sysop_fixture::asString(*readWholeFile(kData / "textmsg.bml")));
  // The source has another name here, joust.txt, but its bytes go in unchanged.
  EXPECT_EQ(dir.read("bm2/joust.bml"), sysop_fixture::asString(*readWholeFile(kData / "joust.txt")));
}

TEST(InstallTest, TheFirstKingIsNoCallerAndHisDayIsOverAtOnce) {
  TempDir dir;
  ASSERT_TRUE(installKingdom(kData, dir.path(), false).installed);
  const std::string users = dir.read("bm2/users.bml");
  const std::vector<std::uint8_t> bytes(users.begin(), users.end());
  // Whatever a caller is called, even after the King, he is a newcomer.
  for (const char* caller : {"Arthur the Impotent", "SYSOP", ""}) {
    // The name is the caller to look for on the roll. None of these may match the King, though the
    // roll itself must still load with its one record.
    const UsersFileLoad load = decodeUsersFile(bytes, caller);
    ASSERT_EQ(load.error, UsersFileError::kNone) << caller;
    EXPECT_FALSE(load.roll.current) << caller;
    ASSERT_EQ(load.roll.table.size(), 1u) << caller;
  }
  const Player king = decodeUsersFile(bytes, "").roll.table[0];
  EXPECT_EQ(titledName(king), "King Arthur the Impotent");
  EXPECT_TRUE(isMonarch(king));
  // No date is ever today: the first call of the kingdom turns the day over.
  EXPECT_EQ(king.lastDate, "");
  EXPECT_EQ(king.location, kCamelot);

  const std::string counties = dir.read("bm2/counties.bml");
  const CountiesFileLoad realm =
      decodeCountiesFile(std::vector<std::uint8_t>(counties.begin(), counties.end()));
  ASSERT_EQ(realm.error, CountiesFileError::kNone);
  // The counties file holds the owner as plain text, so it must agree with the King's titled name
  // in the users file.
  EXPECT_EQ(realm.kingdom.counties[kCamelotIndex].city->owner, titledName(king));
}

TEST(InstallTest, AnInstalledKingdomIsReplacedOnlyByForce) {
  TempDir dir;
  ASSERT_TRUE(installKingdom(kData, dir.path(), false).installed);
  // Kept to compare with the roll that the forced install writes at the end.
  const std::string freshUsers = dir.read("bm2/users.bml");
  // The kingdom has lived a while, and the sysop has written his note.
  dir.write("bm2/users.bml", "a roll of many nobles");
  dir.write("bm2/messages.bml", "old letters");
  dir.write("bm2/users.bak", "an older roll");
  dir.write("bm2/bm2note.bml", "Mind the dragon.\n");

  // Either file alone marks a kingdom as present. The refusal must come before the first write, so
  // textmsg.bml may not appear.
  for (const char* left : {"users.bml", "counties.bml"}) {
    TempDir other;
    other.write(std::string("bm2/") + left, "something");
    const Installation refused = installKingdom(kData, other.path(), false);
    EXPECT_FALSE(refused.installed) << left;
    ASSERT_EQ(refused.problems.size(), 1u) << left;
    EXPECT_EQ(refused.problems[0].file, left);
    EXPECT_EQ(other.read(std::string("bm2/") + left), "something") << left;
    EXPECT_FALSE(std::filesystem::exists(other.path() / "bm2/textmsg.bml")) << left;
  }
  EXPECT_FALSE(installKingdom(kData, dir.path(), false).installed);
  EXPECT_EQ(dir.read("bm2/users.bml"), "a roll of many nobles");

  {
    // Not even by force while a caller plays in it.
    PosixFileLayer caller;
    // The hold belongs to this block. It must be gone before the forced install below, which would
    // otherwise be refused in the same way.
    ASSERT_TRUE(caller.holdAlone(dir.path() / "bm2" / kInUseFile));
    const Installation refused = installKingdom(kData, dir.path(), true);
    EXPECT_FALSE(refused.installed);
    ASSERT_EQ(refused.problems.size(), 1u);
    EXPECT_EQ(refused.problems[0].file, kInUseFile);
    EXPECT_EQ(dir.read("bm2/users.bml"), "a roll of many nobles");
  }
  const Installation forced = installKingdom(kData, dir.path(), true);
  ASSERT_TRUE(forced.installed) << sysop_fixture::describeAll(forced.problems);
  // Force brings back the very roll of the first install and clears the old letters and the
  // backup, while the sysop's note stays.
  EXPECT_EQ(dir.read("bm2/users.bml"), freshUsers);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "bm2/messages.bml"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "bm2/users.bak"));
  EXPECT_EQ(dir.read("bm2/bm2note.bml"), "Mind the dragon.\n");
}

TEST(InstallTest, FaultySourcesInstallNothing) {
  TempDir sources;
  // copy_file does not take directories, so the data directory must hold plain files only.
  for (const auto& entry : std::filesystem::directory_iterator(kData)) {
    std::filesystem::copy_file(entry.path(), sources.path() / entry.path().filename());
  }
  // One riddle is too few and its answer has lower case, so riddles.txt is expected twice in the
  // list.
  sources.write("riddles.txt", "What barketh?|Dog\n");
  std::string map = sources.read("kingdom.map");
  // Finds the line that starts with M5, then the first "| c |" after it, and swaps in a letter the
  // map reader must refuse. If either text is gone from the map, replace throws and the test fails
  // instead of passing on an unspoilt map.
  map.replace(map.find("| c |", map.find("\nM5 ")), 5, "| q |");
  sources.write("kingdom.map", map);
  std::filesystem::remove(sources.path() / "jousters.bml");

  TempDir dir;
  const Installation installation = installKingdom(sources.path(), dir.path(), false);
  EXPECT_FALSE(installation.installed);
  std::vector<std::string> files;
  for (const SourceProblem& problem : installation.problems) files.push_back(problem.file);
  // The order is part of the check, and so is the full list: one faulty source must not hide the
  // faults in the others.
  EXPECT_EQ(files, (std::vector<std::string>{"jousters.bml", "riddles.txt", "riddles.txt",
                                             "kingdom.map"}))
      << sysop_fixture::describeAll(installation.problems);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "bm2"));
  EXPECT_FALSE(installation.partial);  // the sysop is told nothing was touched
}

TEST(InstallTest, AWriteThatFailsHalfwaySaysTheKingdomIsIncomplete) {
  TempDir dir;
  // Unlike a faulty source, this shows only when the file is written, after the sources have
  // passed.
  std::filesystem::create_directories(dir.path() / "bm2" / "intro.bml");  // no file can be written there
  const Installation installation = installKingdom(kData, dir.path(), false);
  EXPECT_FALSE(installation.installed);
  EXPECT_TRUE(installation.partial);
  ASSERT_EQ(installation.problems.size(), 1u) << sysop_fixture::describeAll(installation.problems);
  EXPECT_EQ(installation.problems[0].file, "intro.bml");
}

}  // namespace
}  // namespace bm2
