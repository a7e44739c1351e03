/*
 * Runs the sysop tool's edit command on a small kingdom on disk and checks both what it says and
 * what it writes. Each test builds its own PeopledKingdom, hands sysop() the words of a command
 * line, and reads the exit code, out and err from the ToolRun. The kingdom's files are then read
 * back, because a refusal must leave the nobles as they were, while a success must leave a backup
 * and no journal.
 */
#include "sysop/noble_edit.h"

#include <gtest/gtest.h>

#include "platform/file_journal.h"
#include "platform/file_layer.h"
#include "sysop/kingdom_fixture.h"

namespace bm2 {
namespace {

using sysop_fixture::PeopledKingdom;
using sysop_fixture::sysop;
using sysop_fixture::ToolRun;

TEST(NobleEditTest, EveryFieldASysopChangesIsSavedAsADepartureSaves) {
  PeopledKingdom kingdom;
  // Read before the edit, since the backup is compared with these bytes at the end.
  const std::string oldUsers = kingdom.dir.read("bm2/users.bml");
  // The vault and the knights go to the top of their ranges, 2147483647 and 65535. VAULT shows
  // that a field's name matches in any case, and potions=0 that a field given the value it already
  // has is still reported, as 0 -> 0.
  const ToolRun run = sysop({"edit", kingdom.where(), "Morgana", "purse=-250", "VAULT=2147483647", "knights=65535",
                             "potions=0", "square=c3", "narrow=on", "ansi=off", "expert=yes"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "Lady Morgana (Morgan Fay): purse 50 -> -250, vault 100 -> 2147483647, knights 20 -> 65535, potions 0 -> 0, "
            "square M5 -> C3, narrow off -> on, ansi on -> off, expert off -> on. The old files are kept as users.bak "
            "and counties.bak.\n");
  const std::vector<Player> nobles = kingdom.nobles();
  ASSERT_EQ(nobles.size(), 3u);
  const Player& morgana = nobles[2];
  EXPECT_EQ(morgana.purse, -250);
  EXPECT_EQ(morgana.vault, 2147483647);
  EXPECT_EQ(morgana.retinue, 65535);
  EXPECT_EQ(morgana.location, (Location{'C', '3'}));
  EXPECT_TRUE(isKnown(morgana, Location{'C', '3'}));  // he knows where he stands
  // Compared whole, so a stray bit fails too: ansi is gone, narrow and expert are set, and the
  // contract flag, which no assignment names, still stands.
  EXPECT_EQ(morgana.flags, kNarrowScreenFlag | kExpertModeFlag | kHighwaymenContractFlag);
  // Nobody else is touched, and the old roll is the backup.
  EXPECT_EQ(nobles[1].purse, 1234);
  EXPECT_EQ(kingdom.dir.read("bm2/users.bak"), oldUsers);
  EXPECT_FALSE(std::filesystem::exists(kingdom.dir.path() / "bm2" / kJournalFile));
}

TEST(NobleEditTest, AValueOutsideItsFieldIsSaidAndNothingIsWritten) {
  const struct {
    std::vector<std::string_view> assignments;
    const char* said;
  } cases[] = {
      {{"purse=2147483648"}, "purse=2147483648: purse takes a whole number from -2147483648 to 2147483647.\n"},
      {{"vault=-2147483649"}, "vault=-2147483649: vault takes a whole number from -2147483648 to 2147483647.\n"},
      {{"knights=-1"}, "knights=-1: knights takes a whole number from 0 to 65535.\n"},
      {{"potions=65536"}, "potions=65536: potions takes a whole number from 0 to 65535.\n"},
      {{"potions=1.5"}, "potions=1.5: potions takes a whole number from 0 to 65535.\n"},
      {{"purse="}, "purse=: purse takes a whole number from -2147483648 to 2147483647.\n"},
      {{"square=M10"}, "square=M10: square takes a square from A0 to Z9.\n"},
      {{"square=5M"}, "square=5M: square takes a square from A0 to Z9.\n"},
      {{"ansi=maybe"}, "ansi=maybe: ansi takes on or off.\n"},
      {{"charity=5"}, "charity=5: not a FIELD=VALUE of purse, vault, knights, potions, square, narrow, ansi, expert.\n"},
      {{"purse"}, "purse: not a FIELD=VALUE of purse, vault, knights, potions, square, narrow, ansi, expert.\n"},
      {{"purse=1", "PURSE=2"}, "PURSE=2: purse is given twice.\n"},
      // One wrong value spoils the rest: they are all said, and none is made.
      {{"knights=99999", "purse=10", "square=Q"},
       "knights=99999: knights takes a whole number from 0 to 65535.\nsquare=Q: square takes a square from A0 to Z9.\n"},
      {{}, "Name at least one FIELD=VALUE to change: purse, vault, knights, potions, square, narrow, ansi, expert.\n"},
  };
  // One kingdom serves the whole table, so the checks after the loop catch a write made by any
  // row.
  PeopledKingdom kingdom;
  const std::string users = kingdom.dir.read("bm2/users.bml");
  // The words hold views into this string, so it has to outlive them.
  const std::string where = kingdom.where();
  for (const auto& each : cases) {
    std::vector<std::string_view> words = {"edit", where, "Morgana"};
    words.insert(words.end(), each.assignments.begin(), each.assignments.end());
    const ToolRun run = sysop(words);
    EXPECT_EQ(run.exitCode, 1) << each.said;
    EXPECT_EQ(run.err, std::string(each.said) + "Nothing was changed.\n");
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(kingdom.dir.read("bm2/users.bml"), users);
  EXPECT_FALSE(std::filesystem::exists(kingdom.dir.path() / "bm2/users.bak"));
}

TEST(NobleEditTest, ANobleNotOnTheRollIsAnsweredWithTheClosestNames) {
  PeopledKingdom kingdom;
  const ToolRun run = sysop({"edit", kingdom.where(), "Morgna", "purse=10"});
  EXPECT_EQ(run.exitCode, 1);
  // rfind from position 0 can match at the start alone, so this pins the opening of the message
  // and leaves what follows free.
  EXPECT_EQ(run.err.rfind("Nobody on the roll is called Morgna. The closest: Morgan Fay (Morgana)", 0), 0u) << run.err;
  EXPECT_EQ(kingdom.nobles()[2].purse, 50);
}

}  // namespace
}  // namespace bm2
