/*
 * Ends games with the reset command and checks what is asked, what is kept and what the new game
 * starts with. PlayedKingdom supplies a game worth losing, with nobles, a letter and bulletins,
 * and works out the name of the folder the old game should move to. Most tests go through sysop()
 * with typed answers or --yes; the failure to keep a game is provoked by calling resetKingdom
 * directly. A refusal or failure must leave the old files in place, and a success must leave them
 * in the dated folder.
 */
#include "sysop/reset_command.h"

#include <gtest/gtest.h>

#include "camelot/rankings.h"
#include "platform/file_layer.h"
#include "platform/linux_clock.h"
#include "state/kingdom_files.h"
#include "sysop/installation.h"
#include "sysop/kingdom_fixture.h"

namespace bm2 {
namespace {

using sysop_fixture::PeopledKingdom;
using sysop_fixture::sysop;
using sysop_fixture::ToolRun;
using testing::TempDir;

// The peopled kingdom with a letter, and the bulletins its last departure wrote.
struct PlayedKingdom : PeopledKingdom {
  // Runs after PeopledKingdom has made its files, since the bulletins are composed from them. The
  // check is an EXPECT because gtest's ASSERT macros cannot be used in a constructor.
  PlayedKingdom() {
    dir.write("bm2/messages.bml", "a letter");
    PosixFileLayer files;
    KingdomFiles read = readKingdomFiles(files, dir.path() / "bm2");
    EXPECT_TRUE(writeBulletinFiles(files, dir.path(), composeBulletins(read.data)).empty());
  }
  std::filesystem::path kept() const { return dir.path() / keptGameFolderName(); }
  static std::string keptGameFolderName() {
    LinuxClock clock;
    // Asks for the name in a folder that does not exist, where no name is taken, so the answer is
    // the plain dated one even after a reset has used it in the kingdom. The day comes from the
    // real clock.
    return keptGameFolder("/nowhere", clock.today()).filename().string();
  }
};

TEST(ResetCommandTest, TheSysopIsAskedAndOnlyYesWipesTheGame) {
  // No input at all and a bare Enter both count as no, and "yess" shows that the answer is
  // compared whole, not by its beginning.
  for (const char* typed : {"", "\n", "n\n", "no\n", "yess\n", "later"}) {
    PlayedKingdom kingdom;
    const std::string users = kingdom.dir.read("bm2/users.bml");
    const ToolRun run = sysop({"reset", kingdom.where()}, typed);
    EXPECT_EQ(run.exitCode, 1) << typed;
    EXPECT_EQ(run.out,
              "A reset ends the game in " + kingdom.where() + "/bm2:\n"
              "its 3 nobles leave the roll, their letters, the court's records and the thugs'\n"
              "contracts go, and the realm is drawn afresh from the map. The texts and\n"
              "settings stay. The old game is kept in " + kingdom.kept().string() + ".\n"
              "Begin a new game? (y/N) ");
    EXPECT_EQ(run.err, "Nothing was changed.\n");
    EXPECT_EQ(kingdom.dir.read("bm2/users.bml"), users) << typed;
    // The folder for the old game must not be made before the answer is yes.
    EXPECT_FALSE(std::filesystem::exists(kingdom.kept())) << typed;
  }
  // A kingdom whose roll is lost is a game all the same.
  PlayedKingdom rollLost;
  // Without a roll there are no nobles to count, but the letter is still part of a game, so the
  // answer n must still be able to save it.
  std::filesystem::remove(rollLost.dir.path() / "bm2/users.bml");
  EXPECT_EQ(sysop({"reset", rollLost.where()}, "n\n").exitCode, 1);
  EXPECT_TRUE(std::filesystem::exists(rollLost.dir.path() / "bm2/messages.bml"));

  // Any case will do, spaces and a CR around the word are ignored, and the last answer has no line
  // end.
  for (const char* typed : {"y\n", " YES \r\n", "Yes"}) {
    PlayedKingdom kingdom;
    const ToolRun run = sysop({"reset", kingdom.where()}, typed);
    EXPECT_EQ(run.exitCode, 0) << typed << run.err;
    EXPECT_NE(run.out.find("A new game begins in "), std::string::npos) << run.out;
    // Three nobles were on the roll before; a new game begins with one.
    EXPECT_EQ(kingdom.nobles().size(), 1u) << typed;
  }
}

TEST(ResetCommandTest, TheOldGameIsKeptInADatedFolderBesideTheNew) {
  PlayedKingdom kingdom;
  kingdom.dir.write("bm2/settings.txt", "JOUST_PURSES=50\n");
  std::vector<std::pair<std::string, std::string>> old;
  // Read before the reset, so that the kept copies can be compared byte for byte with the game as
  // it was.
  for (const char* file : {"users.bml", "counties.bml", "thugs.bml", "messages.bml", "textmsg.bml", "settings.txt"})
    old.emplace_back(file, kingdom.dir.read(std::string("bm2/") + file));

  const ToolRun run = sysop({"reset", kingdom.where(), "--yes"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.find("Begin a new game?"), std::string::npos);  // --yes asks nothing
  EXPECT_NE(run.out.find("The old game is kept in " + kingdom.kept().string() + ".\n"), std::string::npos) << run.out;
  for (const auto& [file, bytes] : old)
    EXPECT_EQ(kingdom.dir.read(kingdom.kept().filename() / file), bytes) << file;
  // The lock file belongs to the running tool and not to the game, so it is not kept.
  EXPECT_FALSE(std::filesystem::exists(kingdom.kept() / "inuse.lck"));
  EXPECT_EQ(kingdom.dir.read("bm2/settings.txt"), "JOUST_PURSES=50\n");  // the sysop's own stay

  // A second reset on the same day keeps the game it ends beside the first.
  ASSERT_EQ(sysop({"reset", kingdom.where(), "--yes"}).exitCode, 0);
  const std::filesystem::path second = kingdom.dir.path() / (PlayedKingdom::keptGameFolderName() + "-2");
  // Nobody played between the two resets, so the second kept roll is that of an untouched new game
  // and equals the one now in bm2. The first folder must still hold the peopled roll.
  EXPECT_EQ(kingdom.dir.read(second.filename() / "users.bml"), kingdom.dir.read("bm2/users.bml"));
  EXPECT_EQ(kingdom.dir.read(kingdom.kept().filename() / "users.bml"), old[0].second);
}

TEST(ResetCommandTest, TheBulletinsShowTheNewGameNotTheOldTopTen) {
  PlayedKingdom kingdom;
  // Makes sure the old bulletin did name him; otherwise his absence after the reset would prove
  // nothing.
  ASSERT_NE(kingdom.dir.read("bm2stats.txt").find("Lord Sir John"), std::string::npos);
  ASSERT_EQ(sysop({"reset", kingdom.where(), "--yes"}).exitCode, 0);
  for (const char* bulletin : {"bm2stats.txt", "bm2stats.ans"}) {
    const std::string text = kingdom.dir.read(bulletin);
    EXPECT_EQ(text.find("Lord Sir John"), std::string::npos) << bulletin;
    EXPECT_EQ(text.find("Lady Morgana"), std::string::npos) << bulletin;
    EXPECT_NE(text.find("King Arthur the Impotent"), std::string::npos) << bulletin << text;
  }
  PosixFileLayer files;
  KingdomFiles fresh = readKingdomFiles(files, kingdom.dir.path() / "bm2");
  // Composing from the files now on disk gives the same text, so the bulletins were made from the
  // new game.
  EXPECT_EQ(kingdom.dir.read("bm2stats.txt"), composeBulletins(fresh.data).plain);
}

TEST(ResetCommandTest, AGameThatCannotBeKeptIsNotEnded) {
  PlayedKingdom kingdom;
  const std::string users = kingdom.dir.read("bm2/users.bml");
  std::filesystem::create_directories(kingdom.dir.path() / "taken");
  // The folder to keep the game in already exists here. The command itself would have picked a
  // free name, so the reset is called directly with a taken one.
  const Installation reset = resetKingdom(BM2_DATA_DIR, kingdom.dir.path(), kingdom.dir.path() / "taken");
  EXPECT_FALSE(reset.installed);
  ASSERT_EQ(reset.problems.size(), 1u);
  EXPECT_NE(reset.problems[0].message.find("cannot be made to keep the old game"), std::string::npos);
  EXPECT_EQ(kingdom.dir.read("bm2/users.bml"), users);
  EXPECT_TRUE(std::filesystem::exists(kingdom.dir.path() / "bm2/messages.bml"));
}

TEST(ResetCommandTest, TheKeptFolderIsNamedForTheDayAndNeverTaken) {
  TempDir dir;
  // Month and day are padded to two digits, so the folders sort by date.
  EXPECT_EQ(keptGameFolder(dir.path(), {2027, 1, 5}), dir.path() / "bm2-2027-01-05");
  EXPECT_EQ(keptGameFolder(dir.path(), {2031, 12, 31}), dir.path() / "bm2-2031-12-31");
  std::filesystem::create_directories(dir.path() / "bm2-2027-01-05");
  dir.write("bm2-2027-01-05-2", "a file of the sysop's");
  // The plain name is taken by a folder and -2 by an ordinary file. Both count as taken, so the
  // next free number is 3.
  EXPECT_EQ(keptGameFolder(dir.path(), {2027, 1, 5}), dir.path() / "bm2-2027-01-05-3");
}

}  // namespace
}  // namespace bm2
