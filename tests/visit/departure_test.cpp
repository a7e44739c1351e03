#include <gtest/gtest.h>

#include "camelot/rankings.h"
#include "door/door_exit.h"
#include "door/exit_path.h"
#include "platform/file_journal.h"
#include "door/kingdom_hold.h"
#include "door/terminal.h"
#include "fakes/faulty_files.h"
#include "fakes/kingdom_fixture.h"
#include "state/counties_file.h"
#include "visit/kingdom_load.h"
#include "visit/users_load.h"
#include "state/thug_contract.h"
#include "visit/departure.h"
#include "entry/entry.h"

namespace bm2 {
namespace {

using testing::DoorRig;
using testing::FaultyFiles;
using testing::installKingdom;
using testing::rollOnDisk;

constexpr const char* kToday = "12/22/26";

// A caller in the middle of his visit: Kay, second of three on the roll, has
// changed his purse and a city's coffers.
struct Midvisit {
  Midvisit() {
    installKingdom(rig, {testing::arthur(kToday), newPlayer("KAY", "Kay", true, false, true, kToday),
                         newPlayer("BOB", "Bedivere", true, false, true, kToday)});
    rig.rs.callerName = "KAY";
    rig.rs.today = kToday;
    rig.rs.logFileName = "door.log";
    loadKingdom(rig.rs);
    loadUsers(rig.rs);
    oldUsers = rig.dir.read("bm2/users.bml");
    oldCounties = rig.dir.read("bm2/counties.bml");
    rig.rs.doNotSave = false;
    rig.rs.player.purse = 12345;
    rig.rs.kingdom.counties[13].city->coffers = 999;
  }
  DoorRig rig;
  std::string oldUsers;
  std::string oldCounties;
};

TEST(DepartureTest, SavesWithBackupsAndPutsTheDepartingPlayerLast) {
  Midvisit visit;
  EXPECT_TRUE(playTheCall(visit.rig.rs, [&] { exitPath(visit.rig.rs); }));
  EXPECT_EQ(visit.rig.dir.read("bm2/users.bak"), visit.oldUsers);
  EXPECT_EQ(visit.rig.dir.read("bm2/counties.bak"), visit.oldCounties);
  const std::vector<Player> roll = rollOnDisk(visit.rig);
  ASSERT_EQ(roll.size(), 3u);
  EXPECT_EQ(roll[0].name, "Arthur the Impotent");
  EXPECT_EQ(roll[1].name, "Bedivere");
  EXPECT_EQ(roll[2].name, "Kay");
  EXPECT_EQ(roll[2].purse, 12345);
  const std::string counties = visit.rig.dir.read("bm2/counties.bml");
  const CountiesFileLoad realm = decodeCountiesFile(std::vector<std::uint8_t>(counties.begin(), counties.end()));
  EXPECT_EQ(realm.kingdom.counties[13].city->coffers, 999);
  EXPECT_NE(visit.rig.console.shown.find("Now returning you to the BBS...\r\n\r\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(visit.rig.dir.path() / "bm2" / "users.new"));
}

TEST(DepartureTest, AStallDuringTheDepartureEndsTheRunWithoutASecondDeparture) {
  Midvisit visit;
  visit.rig.remote(true);
  // The caller quits; his modem takes the farewell's first bytes and then no more.
  visit.rig.line->setPace(0);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(visit.rig.line->putByte('x'), 0);
  EXPECT_EQ(playTheCall(visit.rig.rs, [&] { exitPath(visit.rig.rs); }), 0);
  const std::string farewell = "Now returning you to the BBS...";
  const std::string& shown = visit.rig.console.shown;
  const std::size_t first = shown.find(farewell);
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(shown.find(farewell, first + 1), std::string::npos);
  EXPECT_TRUE(visit.rig.rs.lineAbandoned);
  EXPECT_EQ(visit.rig.line->closes, 1);
  // One wait on the stalled line, then the save went on without it.
  EXPECT_LT(visit.rig.clock.time, 31.0);
  EXPECT_EQ(visit.rig.dir.read("bm2/users.bak"), visit.oldUsers);
  EXPECT_EQ(rollOnDisk(visit.rig).back().purse, 12345);
}

TEST(DepartureTest, TheFarewellIsInYellow) {
  Midvisit visit;
  visit.rig.remote(true);
  EXPECT_TRUE(playTheCall(visit.rig.rs, [&] { exitPath(visit.rig.rs); }));
  EXPECT_NE(visit.rig.line->sent.find(colourSequence(14) + "Now returning you to the BBS...\r\n\r\n"),
            std::string::npos);
}

TEST(DepartureTest, AStrangerOrAnUnfinishedArrivalSavesNothing) {
  for (const bool stranger : {true, false}) {
    Midvisit visit;
    if (stranger) {
      visit.rig.rs.player.name = "sTrAnGeR";
    } else {
      visit.rig.rs.doNotSave = true;
    }
    EXPECT_TRUE(playTheCall(visit.rig.rs, [&] { exitPath(visit.rig.rs); }));
    EXPECT_EQ(visit.rig.dir.read("bm2/users.bml"), visit.oldUsers);
    EXPECT_EQ(visit.rig.dir.read("bm2/counties.bml"), visit.oldCounties);
    EXPECT_FALSE(std::filesystem::exists(visit.rig.dir.path() / "bm2" / "users.bak"));
  }
}

ThugContract contract(std::string target, std::string date) {
  ThugContract c;
  c.target = std::move(target);
  c.date = std::move(date);
  c.strength = 5;
  c.attempts = {4, 9};
  c.hirer = "Lord Mordred";
  return c;
}

// Stops the save after each of its steps in turn, by failure or by a crash
// (then the next start-up recovers), and checks that the realm, the roll and
// the contracts are all old or all new, with their backups to match.
TEST(DepartureTest, ASaveStoppedAtAnyStepLeavesTheKingdomWhollyOldOrWhollyNew) {
  const std::string oldThugs = [] {
    const std::vector<std::uint8_t> bytes = encodeThugsFile({contract("Bedivere", "1/1/26"), contract("Kay", "12/20/26")});
    return std::string(bytes.begin(), bytes.end());
  }();
  const auto startVisit = [&](Midvisit& visit) { visit.rig.dir.write("bm2/thugs.bml", oldThugs); };
  const auto kingdomOf = [](const Midvisit& visit) {
    return std::vector<std::string>{visit.rig.dir.read("bm2/users.bml"), visit.rig.dir.read("bm2/counties.bml"),
                                    visit.rig.dir.read("bm2/thugs.bml")};
  };
  Midvisit finished;
  startVisit(finished);
  EXPECT_TRUE(playTheCall(finished.rig.rs, [&] { exitPath(finished.rig.rs); }));
  const std::vector<std::string> oldKingdom = {finished.oldUsers, finished.oldCounties, oldThugs};
  const std::vector<std::string> newKingdom = kingdomOf(finished);
  for (std::size_t file = 0; file < 3; ++file) ASSERT_NE(newKingdom[file], oldKingdom[file]) << file;

  int crashesAfterTheChange = 0;
  for (const FaultyFiles::Mode mode : {FaultyFiles::Mode::Fail, FaultyFiles::Mode::Crash}) {
    for (int step = 1;; ++step) {
      ASSERT_LT(step, 100);
      Midvisit visit;
      startVisit(visit);
      FaultyFiles faulty(step, mode);
      visit.rig.rs.files = &faulty;
      bool crashed = false;
      try {
        playTheCall(visit.rig.rs, [&] { exitPath(visit.rig.rs); });
      } catch (const testing::Crash&) {
        crashed = true;
      }
      visit.rig.rs.files = visit.rig.rs.ownFiles.get();
      const bool journalLeft = std::filesystem::exists(visit.rig.dir.path() / "bm2" / kJournalFile);
      if (crashed) recoverInterruptedSave(visit.rig.rs);
      const std::vector<std::string> kingdom = kingdomOf(visit);
      EXPECT_TRUE(kingdom == oldKingdom || kingdom == newKingdom) << "step " << step;
      if (kingdom == newKingdom) {
        EXPECT_EQ(visit.rig.dir.read("bm2/users.bak"), visit.oldUsers) << "step " << step;
        EXPECT_EQ(visit.rig.dir.read("bm2/counties.bak"), visit.oldCounties) << "step " << step;
        if (crashed) ++crashesAfterTheChange;
      }
      if (journalLeft) {
        EXPECT_NE(visit.rig.dir.read("door.log").find("a save cut short"), std::string::npos) << "step " << step;
      }
      if (!crashed && kingdom == oldKingdom) {
        EXPECT_NE(visit.rig.console.shown.find("could not set this day's deeds"), std::string::npos) << "step " << step;
      }
      if (!crashed && faulty.steps() < step) break;  // the save ran to its end untouched
    }
  }
  EXPECT_GT(crashesAfterTheChange, 0);
}

TEST(DepartureTest, ThugContractsLapseAfterAMonthAndTheSpentOneGoes) {
  Midvisit visit;
  const std::vector<ThugContract> contracts = {
      contract("KAY", "12/1/26"),     // against the player: carried out this visit
      contract("kay", "12/20/26"),    // another against him: stands
      contract("Bedivere", "11/22/26"),  // exactly 30 days old: stands
      contract("Bedivere", "11/21/26"),  // 31 days old: lapses
  };
  PosixFileLayer files;
  files.write(visit.rig.dir.path() / "bm2" / "thugs.bml", encodeThugsFile(contracts));
  visit.rig.rs.contractFound = true;
  visit.rig.rs.contractState = 2;
  visit.rig.rs.currentContract = contracts[0];
  visit.rig.rs.currentContract.strength = -1;
  EXPECT_TRUE(playTheCall(visit.rig.rs, [&] { exitPath(visit.rig.rs); }));
  const auto bytes = files.read(visit.rig.dir.path() / "bm2" / "thugs.bml");
  ASSERT_TRUE(bytes);
  const std::vector<ThugContract> standing = decodeThugsFile(*bytes);
  ASSERT_EQ(standing.size(), 2u);
  EXPECT_EQ(standing[0], contracts[1]);
  EXPECT_EQ(standing[1], contracts[2]);
  EXPECT_FALSE(files.exists(visit.rig.dir.path() / "bm2" / "newthugs.bml"));
}

TEST(DepartureTest, AKingdomThatCouldNotBeSavedKeepsItsContractsAndSaysSo) {
  Midvisit visit;
  PosixFileLayer files;
  const std::filesystem::path thugs = visit.rig.dir.path() / "bm2" / "thugs.bml";
  const std::vector<std::uint8_t> contracts = encodeThugsFile({contract("Kay", "12/20/26"), contract("Bedivere", "1/1/26")});
  files.write(thugs, contracts);
  visit.rig.rs.contractFound = true;
  visit.rig.rs.contractState = 2;
  visit.rig.rs.currentContract = contract("Kay", "12/20/26");
  visit.rig.rs.currentContract.strength = -1;
  // The bulletins are written first; the step after them stages the new counties file.
  FaultyFiles counting(0, FaultyFiles::Mode::Fail);
  visit.rig.rs.files = &counting;
  writeBulletins(visit.rig.rs);
  FaultyFiles faulty(counting.steps() + 1, FaultyFiles::Mode::Fail);  // the new counties file cannot be written
  visit.rig.rs.files = &faulty;
  EXPECT_TRUE(playTheCall(visit.rig.rs, [&] { exitPath(visit.rig.rs); }));
  EXPECT_EQ(visit.rig.dir.read("bm2/users.bml"), visit.oldUsers);
  EXPECT_EQ(files.read(thugs), contracts);
  // The notice comes after the last clearing of the screen, where it is seen.
  const std::string& shown = visit.rig.console.shown;
  const std::size_t notice = shown.rfind("could not set this day's deeds");
  ASSERT_NE(notice, std::string::npos);
  EXPECT_GT(notice, shown.rfind("<clear>"));
}

TEST(ThugContractTest, RecordHasItsExactLayout) {
  ThugContract c = contract("Kay", "1/5/91");
  c.kind = 'c';
  c.strength = -1;
  c.parting = "Farewell";
  std::vector<std::uint8_t> bytes = encodeThugsFile({c});
  ASSERT_EQ(bytes.size(), kThugContractSize);
  EXPECT_EQ(bytes[0], 'K');
  EXPECT_EQ(bytes[3], 0);
  EXPECT_EQ(bytes[31], 'c');
  EXPECT_EQ(bytes[32], '1');
  EXPECT_EQ(bytes[41], 0xFF);  // strength -1, little-endian
  EXPECT_EQ(bytes[42], 0xFF);
  EXPECT_EQ(bytes[43], 4);
  EXPECT_EQ(bytes[44], 9);
  EXPECT_EQ(bytes[45], 'L');
  EXPECT_EQ(bytes[82], 'F');
  bytes.pop_back();  // a record cut short is no contract
  EXPECT_TRUE(decodeThugsFile(bytes).empty());
}

TEST(ThugContractTest, PartingWordsNeverCarryControlCharacters) {
  ThugContract typed = contract("Kay", "1/5/91");
  typed.parting = "Farewell[2J";
  const std::vector<ThugContract> stored = decodeThugsFile(encodeThugsFile({typed}));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].parting, "Farewell[2J");

  // A hand-made file is cleaned as it is read.
  std::vector<std::uint8_t> bytes = encodeThugsFile({contract("Kay", "1/5/91")});
  bytes[82] = 0x07;  // a bell where the parting words begin
  bytes[83] = 'x';
  EXPECT_EQ(decodeThugsFile(bytes)[0].parting, "x");
}

}  // namespace
}  // namespace bm2
