#include <gtest/gtest.h>

#include <ctime>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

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

// A kingdom installed by the sysop's tool, ruled by King Uther (UTHER PEN),
// with Lord Gawain (JOHN SMITH) on the roll.
struct AccountsKingdom {
  AccountsKingdom() {
    testing::installKingdom(dir);
    Player uther = newPlayer("UTHER PEN", "Uther", true, false, true, "");
    uther.flags |= kMonarchFlag;
    Roll roll;
    roll.table = {uther, newPlayer("JOHN SMITH", "Gawain", true, false, true, "")};
    const std::vector<std::uint8_t> users = encodeUsersFile(roll);
    dir.write("bm2/users.bml", std::string(users.begin(), users.end()));
  }

  void callerIs(const std::string& first, const std::string& last) { testing::callerIs(dir, first, last); }

  // The door reads the system's date.
  static std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return dateText({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
  }

  TempDir dir;
};

TEST(AccountsVisitTest, APenaltyOnFileTakesEffectAtTheNextArrivalAndTheBulletinsFollowEachCall) {
  AccountsKingdom kingdom;
  const std::string today = AccountsKingdom::today();
  const std::vector<std::uint8_t> penalties = encodePenalties({{"Lord Gawain", kBanishedFromCamelot, today, 5}});
  kingdom.dir.write("bm2/penaltys.bml", std::string(penalties.begin(), penalties.end()));
  kingdom.dir.write("bm2stats.txt", "yesterday's news");

  kingdom.callerIs("JOHN", "SMITH");
  {
    DoorProcess door(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}});
    // Banished, he is kept out of Camelot's menu and sent to the realm's,
    // whose last line comes before its key is read (a key typed sooner is
    // thrown away as type-ahead by the lines still being written).
    ASSERT_EQ(walkTo(door, {"    (?)  Toggle Expert Mode On/Off\r\n", "Enter your selection : "}), 0u)
        << door.received;
    EXPECT_NE(door.received.find("Thou wast banished from Camelot for 5 days from " + today + "."), std::string::npos);
    EXPECT_NE(door.received.find("By Royal Decree, thou mayest not remain in Camelot!"), std::string::npos);
    // Keys typed before the menu's last line would be thrown away as type-ahead.
    ASSERT_TRUE(door.answer("(?)  Toggle Expert Mode On/Off\r\n", "x"));
    EXPECT_EQ(door.exitCode(), 0);
  }
  const std::string afterGawain = kingdom.dir.read("bm2stats.txt");
  EXPECT_NE(afterGawain.find("BRANDMERE TOP TEN"), std::string::npos);
  EXPECT_NE(afterGawain.find("King Uther"), std::string::npos);
  EXPECT_NE(afterGawain.find("Lord Gawain                          *"), std::string::npos);
  EXPECT_NE(kingdom.dir.read("bm2stats.ans").find("\x1b[0;1;33;40mKing Uther"), std::string::npos);
  // The sentence is still in force: it stays on the list.
  EXPECT_EQ(kingdom.dir.read("bm2/penaltys.bml").size(), kPenaltyRecordSize);

  // The King's call pays the royal guard the day the turnover put on the
  // books, and his fortune in the bulletins moves with it.
  kingdom.callerIs("UTHER", "PEN");
  {
    DoorProcess door(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}});
    ASSERT_EQ(walkTo(door, {"Enter your selection : "}), 0u) << door.received;
    EXPECT_NE(door.received.find("Wages for thy knights for 1 day is :- "), std::string::npos);
    ASSERT_TRUE(door.answer("Enter your selection : ", "x"));
    EXPECT_EQ(door.exitCode(), 0);
  }
  const std::string afterUther = kingdom.dir.read("bm2stats.txt");
  const auto kingsLine = [](const std::string& bulletin) {
    const std::size_t at = bulletin.find("King Uther");
    return at == std::string::npos ? std::string() : bulletin.substr(at, bulletin.find("\r\n", at) - at);
  };
  ASSERT_NE(kingsLine(afterUther), "");
  EXPECT_NE(kingsLine(afterUther), kingsLine(afterGawain));
}

}  // namespace
}  // namespace bm2
