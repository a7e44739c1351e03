#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <ctime>

#include "text/dates.h"
#include "e2e/door_process.h"
#include "e2e/visit_dialogue.h"
#include "fakes/door_rig.h"
#include "justice/court_records.h"
#include "state/player.h"
#include "state/users_file.h"

namespace bm2 {
namespace {

using testing::DoorProcess;
using testing::TempDir;
using testing::walkTo;

// A kingdom installed by the sysop's tool, ruled by King Uther (who calls as
// UTHER PEN), with Lord Gawain (JOHN SMITH) and Lord Mordred (MORD RED).
struct CourtKingdom {
  CourtKingdom() {
    testing::installKingdom(dir);
    Player uther = newPlayer("UTHER PEN", "Uther", true, false, true, "");
    uther.flags |= kMonarchFlag;
    Roll roll;
    roll.table = {uther, newPlayer("JOHN SMITH", "Gawain", true, false, true, ""),
                  newPlayer("MORD RED", "Mordred", true, false, true, "")};
    const std::vector<std::uint8_t> users = encodeUsersFile(roll);
    dir.write("bm2/users.bml", std::string(users.begin(), users.end()));
  }

  // The BBS hands the line to the caller `first` `last`.
  void callerIs(const std::string& first, const std::string& last) { testing::callerIs(dir, first, last); }

  std::vector<DocketRecord> docket() const {
    const std::string bytes = dir.read("bm2/docket.bml");
    return decodeDocket(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }
  // Tomorrow comes: every record of the kingdom is moved one day back, so
  // that the next call, on the system's today, falls on the day after.
  void aDayPasses() {
    const std::string yesterday = dateText(dayBefore());
    std::string bytes = dir.read("bm2/users.bml");
    UsersFileLoad load = decodeUsersFile(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), "");
    for (Player& player : load.roll.table) player.lastDate = yesterday;
    const std::vector<std::uint8_t> users = encodeUsersFile(load.roll);
    dir.write("bm2/users.bml", std::string(users.begin(), users.end()));
    std::vector<DocketRecord> cases = docket();
    for (DocketRecord& c : cases) {
      --c.stageDay;
      if (c.voteDay > 0) --c.voteDay;
    }
    const std::vector<std::uint8_t> moved = encodeDocket(cases);
    dir.write("bm2/docket.bml", std::string(moved.begin(), moved.end()));
  }
  static CalendarDate dayBefore() {
    const std::time_t then = std::time(nullptr) - 24 * 60 * 60;
    std::tm local{};
    ::localtime_r(&then, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  }

  std::vector<JudgmentRecord> judgments() const {
    const std::string bytes = dir.read("bm2/judgment.bml");
    return decodeJudgments(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }

  TempDir dir;
};

// The four numbered lines of a statement, each once its prompt has come.
void typeLines(DoorProcess& door, const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    ASSERT_TRUE(door.answer(std::to_string(i + 1) + ": ", lines[i])) << "never asked for line " << i + 1;
}

// One call by `first` `last`: walks to Camelot's menu, plays `inCamelot`, and
// leaves with X.
template <typename Play>
void call(CourtKingdom& kingdom, const std::string& first, const std::string& last, Play inCamelot) {
  kingdom.callerIs(first, last);
  DoorProcess door(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}});
  inCamelot(door);
  ASSERT_EQ(walkTo(door, {"Enter your selection : "}), 0u) << door.received;
  ASSERT_TRUE(door.answer("Enter your selection : ", "x"));
  EXPECT_EQ(door.exitCode(), 0);
}

// Three callers over several days: Lord Gawain accuses Lord Mordred, the King
// prosecutes, Mordred pleads, Gawain votes, the King fines Mordred, and
// Mordred pays at his next call. The door reads the system's date, so each
// new day is made by moving the kingdom's records one day into the past.
TEST(CourtVisitTest, ACaseFiledInOneCallIsHeardInALaterOne) {
  CourtKingdom kingdom;
  call(kingdom, "JOHN", "SMITH", [](DoorProcess& door) {
    ASSERT_EQ(walkTo(door, {"Enter your selection : "}), 0u);
    ASSERT_TRUE(door.answer("Enter your selection : ", "g"));
    ASSERT_TRUE(door.answer("or press Enter alone to withdraw.", "lord mordred\r"));
    typeLines(door, {"He poisoned my hawk.\r", "\r", "\r", "\r"});
    ASSERT_TRUE(door.answer("Is this okay? ", "y"));
  });
  ASSERT_EQ(kingdom.docket().size(), 1u);
  EXPECT_EQ(kingdom.docket()[0].accuser, "Lord Gawain");

  call(kingdom, "MORD", "RED", [](DoorProcess& door) {
    ASSERT_EQ(walkTo(door, {"HEAR YE!  HEAR YE!!  HEAR YE!"}), 0u);
    EXPECT_TRUE(door.waitFor("We await the decision of the King on whether to prosecute."));
  });

  call(kingdom, "UTHER", "PEN", [](DoorProcess& door) {
    ASSERT_EQ(walkTo(door, {"Thy decision?"}), 0u);
    EXPECT_NE(door.received.find("Case #1 : Lord Gawain vs. lord mordred"), std::string::npos);
    ASSERT_TRUE(door.answer("Thy decision?", "i"));
    typeLines(door, {"Hawks are the crown's.\r", "\r", "\r", "\r"});
    ASSERT_TRUE(door.answer("Is this alright, my Liege?", "y"));
  });
  ASSERT_EQ(kingdom.docket().size(), 1u);
  EXPECT_EQ(kingdom.docket()[0].voteDay, kProsecuted);

  kingdom.aDayPasses();
  call(kingdom, "MORD", "RED", [](DoorProcess& door) {
    ASSERT_EQ(walkTo(door, {"thou mayest issue a brief plea in thine own defense."}), 0u);
    typeLines(door, {"The hawk ate bad mice.\r", "\r", "\r", "\r"});
    ASSERT_TRUE(door.answer("Is this acceptable? (Y/n)   ", "\r"));
  });
  ASSERT_EQ(kingdom.docket().size(), 1u);
  EXPECT_EQ(kingdom.docket()[0].defence[0], "The hawk ate bad mice.");

  kingdom.aDayPasses();
  call(kingdom, "JOHN", "SMITH", [](DoorProcess& door) {
    ASSERT_EQ(walkTo(door, {" Is lord mordred (G)uilty or (I)nnocent?  "}), 0u);
    ASSERT_TRUE(door.answer(" Is lord mordred (G)uilty or (I)nnocent?  ", "g"));
  });
  ASSERT_EQ(kingdom.docket().size(), 1u);
  EXPECT_EQ(kingdom.docket()[0].guiltyVotes, 1);

  kingdom.aDayPasses();
  call(kingdom, "UTHER", "PEN", [](DoorProcess& door) {
    ASSERT_EQ(walkTo(door, {"Make thy selection, Highness.  1,2,3,4, or 5? "}), 0u);
    EXPECT_NE(door.received.find("Total Votes : 50%  of all players   (1 of 2)"), std::string::npos);
    ASSERT_TRUE(door.answer("Make thy selection, Highness.  1,2,3,4, or 5? ", "1"));
    ASSERT_TRUE(door.answer("(0-5000) : ", "100\r"));
    ASSERT_TRUE(door.answer("(0-100) : ", "0\r"));
  });
  EXPECT_TRUE(kingdom.docket().empty());
  ASSERT_EQ(kingdom.judgments().size(), 1u);
  EXPECT_EQ(kingdom.judgments()[0].verdict, "guilty");

  kingdom.aDayPasses();
  call(kingdom, "MORD", "RED", [](DoorProcess& door) {
    ASSERT_EQ(walkTo(door, {"Enter your selection : "}), 0u);
    ASSERT_TRUE(door.answer("Enter your selection : ", "f"));
    ASSERT_TRUE(door.answer("How much dost thou wish to pay this day? ", "100\r"));
    EXPECT_TRUE(door.waitFor("Your balance due is 0."));
    ASSERT_EQ(walkTo(door, {"Enter your selection : "}), 0u);
    ASSERT_TRUE(door.answer("Enter your selection : ", "c"));
    EXPECT_TRUE(door.waitFor("Lord Gawain vs lord mordred"));
    EXPECT_TRUE(door.waitFor("There were 1 guilty votes and 0 innocent votes cast."));
  });
  EXPECT_EQ(kingdom.dir.read("bm2/penaltys.bml"), "");
}

}  // namespace
}  // namespace bm2
