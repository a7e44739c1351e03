/*
 * Runs the sysop's roll commands on a small kingdom in a temporary folder and checks the exit
 * code, both output texts and the files left behind. A test passes command words through sysop(),
 * then reads the files back with the game's own decoders or compares them with a copy taken
 * beforehand. PeopledKingdom supplies the King's placeholder, Sir John with two cities, and
 * Morgana with highwaymen hired against her. Tests that need another roll, map or contract
 * overwrite its files before the command runs. The expected figures rest on that fixture, so
 * changing it changes what must be expected here.
 */
#include "sysop/roll_keeping.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/file_layer.h"
#include "sysop/kingdom_fixture.h"
#include "sysop/sysop_command.h"
#include "state/thug_contract.h"

namespace bm2 {
namespace {

using sysop_fixture::asString;
using testing::TempDir;

using sysop_fixture::noble;
using sysop_fixture::PeopledKingdom;
using sysop_fixture::sysop;
using sysop_fixture::ToolRun;

// The listing is compared whole, so column widths and trailing blanks count too. Gold is purse and
// vault together: Sir John's 1334 is the 1234 and the 100 that show gives apart. The crown's line
// ends in blanks because its placeholder has no last call.
TEST(RollKeepingTest, ListShowsTheRollWithTheMonarchMarked) {
  PeopledKingdom kingdom;
  const ToolRun run = sysop({"list", kingdom.where()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "  BBS name                       Title Name                            Knights        Gold Fiefs  Last call\n"
            "* <the crown>                    King  Arthur the Impotent                  20         400     0  \n"
            "  John Smith                     Lord  Sir John                             20        1334     2  12/21/26\n"
            "  Morgan Fay                     Lady  Morgana                              20         150     0  12/21/26\n"
            "3 nobles on the roll; * wears the crown.\n");
}

TEST(RollKeepingTest, ShowGivesOneNobleWithFiefsAndContracts) {
  PeopledKingdom kingdom;
  // A noble can be asked for by BBS name as well as by the name he bears in the game, here in
  // small letters.
  const ToolRun john = sysop({"show", kingdom.where(), "john smith"});
  EXPECT_EQ(john.exitCode, 0) << john.err;
  // A fief whose leaders were killed says so after its yield, and a contract stands on the hirer's
  // page as well as the victim's, told from his side.
  EXPECT_EQ(john.out,
            "Lord Sir John\n"
            "  BBS name:   John Smith\n"
            "  last call:  12/21/26, 0 moves used, 0 jousts (0 lost)\n"
            "  standing:   M5\n"
            "  knights:    20, potions 0, charity 0\n"
            "  gold:       1234 in the purse, 100 in the vault\n"
            "  flags:      ANSI\n"
            "  fiefs:      2\n"
            "    C3 Carlisle: yields up to 20 a day, coffers 0, guards 0\n"
            "    C4 Penrith: yields up to 7 a day (its leaders killed), coffers 30, guards 4\n"
            "  contracts:  1\n"
            "    highwaymen hired by him against Morgana on 12/20/26 (12 standing)\n");
  // A Lady is "her", and her name may be given with her title.
  for (const char* name : {"Morgana", "Lady Morgana", "LADY MORGANA"}) {
    const ToolRun morgana = sysop({"show", kingdom.where(), name});
    EXPECT_EQ(morgana.exitCode, 0) << name << ": " << morgana.err;
    EXPECT_NE(morgana.out.find("  flags:      ANSI, highwaymen hired against her\n"), std::string::npos)
        << morgana.out;
    // This is the contract from Sir John's page told from her side, so the date and the 12 men
    // standing must agree with it.
    EXPECT_NE(morgana.out.find("    highwaymen against her, hired by Lord Sir John on 12/20/26 (12 standing)\n"),
              std::string::npos)
        << morgana.out;
  }
  // Camelot is the crown's seat, not the King's fief.
  const ToolRun king = sysop({"show", kingdom.where(), "King Arthur the Impotent"});
  EXPECT_EQ(king.exitCode, 0) << king.err;
  EXPECT_NE(king.out.find("  fiefs:      0\n"), std::string::npos) << king.out;
  EXPECT_EQ(king.out.find("Camelot"), std::string::npos) << king.out;
  // The title is the noble's own: another title finds nobody.
  EXPECT_EQ(sysop({"show", kingdom.where(), "Lord Morgana"}).exitCode, 1);
}

// The monarch's lastDate is the day the last new day began, on whoever's
// call: the mark it leaves on his record tells whether he has called since.
TEST(RollKeepingTest, ShowGivesTheMonarchsOwnLastCall) {
  // On the monarch's record kWizardConsultedFlag alone is the mark of a day begun without her: it
  // turns the date into "before" and is not listed among the flags. With kMonarchConsultedFlag
  // beside it the date still reads "before", but "wizard consulted" is listed as well. Without
  // either flag the date stands as her own last call.
  const struct {
    std::uint16_t flags;
    const char* lastCall;
    const char* flagWords;
  } cases[] = {
      {0, "1/5/27, 4 moves used", "ANSI"},
      {kWizardConsultedFlag, "before 1/5/27 (the new day began without her), 4 moves used", "ANSI"},
      {kWizardConsultedFlag | kMonarchConsultedFlag, "before 1/5/27 (the new day began without her)",
       "ANSI, wizard consulted"},
  };
  for (const auto& each : cases) {
    TempDir dir;
    sysop_fixture::writeSoundKingdom(dir);
    Player queen = noble("Isolde Fenn", "Isolde", false, 10);
    // The flags are added to those noble() gave her; a plain assignment would lose the ANSI flag
    // that all three cases expect to see.
    queen.flags |= kMonarchFlag | each.flags;
    queen.lastDate = "1/5/27";
    queen.movesUsed = 4;
    Roll roll;
    roll.table = {noble("John Smith", "Sir John", true, 1234), queen};
    // The monarch is named by place in the table, so 1 must stay the queen's index if nobles are
    // added before her. The flag on her record and this reference have to agree on who wears the
    // crown.
    roll.monarch = MonarchRef::tableEntry(1);
    dir.write("bm2/users.bml", asString(encodeUsersFile(roll)));
    const ToolRun run = sysop({"show", dir.path().string(), "Isolde"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // rfind with position 0 can match at the very start only, which makes this a "begins with"
    // test; the file uses it wherever the rest of the text does not matter.
    EXPECT_EQ(run.out.rfind("Queen Isolde, wearing the crown\n", 0), 0u) << run.out;
    // No line break ends the searched text, so the third case leaves open what follows the date.
    EXPECT_NE(run.out.find("  last call:  " + std::string(each.lastCall)), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  flags:      " + std::string(each.flagWords) + "\n"), std::string::npos) << run.out;
  }
  // The crown's placeholder never calls.
  PeopledKingdom kingdom;
  // The first word of his name is enough to find Arthur the Impotent.
  const ToolRun king = sysop({"show", kingdom.where(), "Arthur"});
  EXPECT_NE(king.out.find("  last call:  never, "), std::string::npos) << king.out << king.err;
}

TEST(RollKeepingTest, AMistypedNameGetsTheClosestNamesOnTheRoll) {
  PeopledKingdom kingdom;
  const std::string users = kingdom.dir.read("bm2/users.bml");
  for (const char* command : {"show", "remove"}) {
    const ToolRun run = sysop({command, kingdom.where(), "Jon Smth"});
    EXPECT_EQ(run.exitCode, 1) << command;
    // "Jon Smth" lacks two letters of John Smith, who must therefore come first. The comma and
    // blank at the end show that at least one more name is offered after his.
    EXPECT_EQ(run.err.rfind("Nobody on the roll is called Jon Smth. The closest: John Smith (Sir John), ", 0), 0u)
        << run.err;
  }
  // This matters for remove: a near match may be suggested but must not be acted upon.
  EXPECT_EQ(kingdom.dir.read("bm2/users.bml"), users);
}

TEST(RollKeepingTest, RemoveTakesTheNobleOffAndLeavesHisCitiesToNobody) {
  PeopledKingdom kingdom;
  // The copy is taken before the command so that users.bak can be compared with the very bytes the
  // removal replaced.
  const std::string oldUsers = kingdom.dir.read("bm2/users.bml");
  const ToolRun run = sysop({"remove", kingdom.where(), "lord sir john"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "Lord Sir John (John Smith) has left the roll; 2 cities are now held by nobody. The old files are kept "
            "as users.bak and counties.bak.\n");

  const std::string users = kingdom.dir.read("bm2/users.bml");
  // Decoding for a caller named Morgan Fay lifts her record out of the table into current. Of the
  // three nobles two are left, so a table of one, Arthur, plus Morgana as current accounts for the
  // whole roll.
  const UsersFileLoad roll = decodeUsersFile(std::vector<std::uint8_t>(users.begin(), users.end()), "Morgan Fay");
  ASSERT_EQ(roll.error, UsersFileError::kNone);
  ASSERT_EQ(roll.roll.table.size(), 1u);
  EXPECT_EQ(roll.roll.table[0].name, "Arthur the Impotent");
  EXPECT_EQ(roll.roll.current->name, "Morgana");
  EXPECT_EQ(kingdom.dir.read("bm2/users.bak"), oldUsers);

  const std::string counties = kingdom.dir.read("bm2/counties.bml");
  const CountiesFileLoad realm = decodeCountiesFile(std::vector<std::uint8_t>(counties.begin(), counties.end()));
  // The cities themselves stay on the map: city is still there to be read, and an empty owner is
  // what "held by nobody" means in the file.
  EXPECT_EQ(realm.kingdom.counties[23].city->owner, "");
  EXPECT_EQ(realm.kingdom.counties[24].city->owner, "");
  EXPECT_EQ(realm.kingdom.counties[kCamelotIndex].city->owner, "King Arthur the Impotent");
  // New contents are staged under this name during a save, so a finished save must not leave it
  // behind.
  EXPECT_FALSE(std::filesystem::exists(kingdom.dir.path() / "bm2/users.new"));
}

TEST(RollKeepingTest, ListAndShowCountTheFiefsTheRankingsCredit) {
  // Lord Al's name is too short for a fief to count; Lord Sir John is on
  // the roll twice and the first of him holds the cities.
  PeopledKingdom kingdom;
  const std::string counties = kingdom.dir.read("bm2/counties.bml");
  Kingdom realm = decodeCountiesFile(std::vector<std::uint8_t>(counties.begin(), counties.end())).kingdom;
  // A third city is made for Lord Al, so that his count of 0 comes from the counting rule and not
  // from his holding nothing.
  County& keswick = realm.counties[25];
  keswick.name = "Keswick";
  keswick.terrain = Terrain::kCity;
  keswick.city = City{"Lord Al", 15, 0, kLeadersSparedFlag};
  kingdom.dir.write("bm2/counties.bml", asString(encodeCountiesFile(realm)));
  Roll roll;
  // The order matters: a city's owner is stored as title and name, so "Lord Sir John" fits both
  // Johns, and the earlier record gets the credit. John Smith has 2 fiefs and John Two none;
  // swapping them would swap the counts.
  roll.table = {placeholderMonarch(), noble("John Smith", "Sir John", true, 1234), noble("Al Bee", "Al", true, 0),
                noble("John Two", "Sir John", true, 5)};
  roll.monarch = MonarchRef::tableEntry(0);
  kingdom.dir.write("bm2/users.bml", asString(encodeUsersFile(roll)));

  const ToolRun list = sysop({"list", kingdom.where()});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_EQ(list.out,
            "  BBS name                       Title Name                            Knights        Gold Fiefs  Last call\n"
            "* <the crown>                    King  Arthur the Impotent                  20         400     0  \n"
            "  John Smith                     Lord  Sir John                             20        1334     2  12/21/26\n"
            "  Al Bee                         Lord  Al                                   20         100     0  12/21/26\n"
            "  John Two                       Lord  Sir John                             20         105     0  12/21/26\n"
            "4 nobles on the roll; * wears the crown.\n");
  // BBS names are used because "Sir John" would not tell the two Johns apart. Show has to reach
  // the same 0 that the list gave.
  for (const char* name : {"Al Bee", "John Two"}) {
    const ToolRun show = sysop({"show", kingdom.where(), name});
    EXPECT_NE(show.out.find("  fiefs:      0\n"), std::string::npos) << name << ": " << show.out;
  }
}

TEST(RollKeepingTest, ShowFindsTheContractsTheGameWouldAct) {
  // The door finds a contract against a noble by his name in any case.
  PeopledKingdom kingdom;
  // Writing this list replaces the fixture's highwaymen, so the page must count one contract. Kind
  // 'c' is shown as a cutpurse, who is "waiting" where highwaymen are counted as standing.
  const ThugContract shouted{"MORGANA", 'c', "12/21/26", 0, {}, "Lord Sir John", "Beware."};
  kingdom.dir.write("bm2/thugs.bml", asString(encodeThugsFile({shouted})));
  const ToolRun morgana = sysop({"show", kingdom.where(), "Morgana"});
  EXPECT_NE(morgana.out.find("  contracts:  1\n    a cutpurse against her, hired by Lord Sir John on 12/21/26 "
                             "(waiting)\n"),
            std::string::npos)
      << morgana.out;
}

TEST(RollKeepingTest, RemovingTheLastRecordKeepsTheOthersInTheirOrder) {
  PeopledKingdom kingdom;
  const ToolRun run = sysop({"remove", kingdom.where(), "Morgana"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string users = kingdom.dir.read("bm2/users.bml");
  // No caller is named to this decoder, so the current noble is the one the file itself leaves in
  // that place. With Morgana gone that is Sir John, and Arthur remains the table's single entry.
  const UsersFileLoad left = decodeUsersFileAsLeft(std::vector<std::uint8_t>(users.begin(), users.end()));
  ASSERT_EQ(left.error, UsersFileError::kNone);
  ASSERT_EQ(left.roll.table.size(), 1u);
  EXPECT_EQ(left.roll.table[0].name, "Arthur the Impotent");
  // The monarch is kept as an index, which has to point at Arthur still after the file was
  // rewritten.
  EXPECT_EQ(left.roll.monarch, MonarchRef::tableEntry(0));
  EXPECT_EQ(left.roll.current->name, "Sir John");
}

TEST(RollKeepingTest, TheMonarchCannotBeRemoved) {
  PeopledKingdom kingdom;
  const std::string users = kingdom.dir.read("bm2/users.bml");
  const ToolRun run = sysop({"remove", kingdom.where(), "Arthur the Impotent"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err.rfind("King Arthur the Impotent wears the crown and cannot be removed", 0), 0u) << run.err;
  EXPECT_EQ(kingdom.dir.read("bm2/users.bml"), users);
  // No backup may appear either: the refusal has to come before the first file is touched.
  EXPECT_FALSE(std::filesystem::exists(kingdom.dir.path() / "bm2/users.bak"));
}

TEST(RollKeepingTest, ResetBeginsANewGameOnTheInstalledTexts) {
  PeopledKingdom kingdom;
  // The appended entry makes the text file differ from an installed one, so a reset that copied
  // the texts afresh would be caught below.
  kingdom.dir.write("bm2/textmsg.bml", sysop_fixture::soundLibrary(Library::Main) + "EDITED\nBy the sysop.\n~\n");
  kingdom.dir.write("bm2/messages.bml", "a letter");
  kingdom.dir.write("bm2/bm2note.bml", "The sysop's own note.\n");
  const std::string texts = kingdom.dir.read("bm2/textmsg.bml");
  // --yes answers the question beforehand; without it reset asks before it changes the kingdom.
  const ToolRun run = sysop({"reset", kingdom.where(), "--yes"});
  EXPECT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_EQ(run.out.rfind("A new game begins in " + kingdom.where() + "/bm2", 0), 0u) << run.out;

  const std::string users = kingdom.dir.read("bm2/users.bml");
  // The new roll has no current caller, and the placeholder at index 0 is both its one entry and
  // its monarch. Comparing bytes also shows that no old record is left in the file.
  EXPECT_EQ(users, asString(encodeUsersFile(Roll{std::nullopt, {placeholderMonarch()}, MonarchRef::tableEntry(0)})));
  const std::string counties = kingdom.dir.read("bm2/counties.bml");
  const CountiesFileLoad realm = decodeCountiesFile(std::vector<std::uint8_t>(counties.begin(), counties.end()));
  EXPECT_EQ(realm.error, CountiesFileError::kNone);
  EXPECT_EQ(realm.kingdom.counties[kCamelotIndex].city->owner, "King Arthur the Impotent");
  EXPECT_GT(std::count_if(realm.kingdom.counties.begin(), realm.kingdom.counties.end(),
                          [](const County& c) { return c.city.has_value(); }),
            2);  // the installed map, not the fixture's two cities
  EXPECT_EQ(kingdom.dir.read("bm2/textmsg.bml"), texts);
  EXPECT_EQ(kingdom.dir.read("bm2/bm2note.bml"), "The sysop's own note.\n");
  // Letters and contracts name nobles of the old game, so they go with it. The contracts come from
  // the fixture, the letter from this test.
  for (const char* gone : {"messages.bml", "thugs.bml"})
    EXPECT_FALSE(std::filesystem::exists(kingdom.dir.path() / "bm2" / gone)) << gone;

  TempDir empty;
  // Even without --yes the missing kingdom is what gets reported.
  const ToolRun nothing = sysop({"reset", empty.path().string()});
  EXPECT_EQ(nothing.exitCode, 1);
  EXPECT_NE(nothing.err.find("no kingdom is installed"), std::string::npos) << nothing.err;
}

TEST(RollKeepingTest, EveryCommandRefusesWhileARunHoldsTheKingdom) {
  PeopledKingdom kingdom;
  PosixFileLayer run;
  // The lock is held by a separate file layer, standing in for a caller's run. ASSERT is used
  // because without the lock the commands below would go ahead and change the kingdom.
  ASSERT_TRUE(run.holdAlone(kingdom.dir.path() / "bm2/inuse.lck"));
  const std::string users = kingdom.dir.read("bm2/users.bml");
  const std::string counties = kingdom.dir.read("bm2/counties.bml");
  // The words below are views into this string, so it must live as long as the command table does.
  const std::string where = kingdom.where();
  const std::vector<std::vector<std::string_view>> commands = {
      {"list", where},   {"show", where, "Morgana"}, {"remove", where, "Morgana"},
      {"reset", where},  {"edit", where, "Morgana", "purse=5"}};
  for (const auto& words : commands) {
    const ToolRun refused = sysop(words);
    EXPECT_EQ(refused.exitCode, 1) << words[0];
    // Nothing may be printed before the refusal, not even by list and show, since files read
    // during a run could be halfway through a change.
    EXPECT_EQ(refused.out, "") << words[0];
    EXPECT_NE(refused.err.find("playing in " + where + "/bm2 now"), std::string::npos)
        << words[0] << ": " << refused.err;
  }
  // One comparison after the loop covers the whole series: remove, reset and edit would each have
  // altered a file.
  EXPECT_EQ(kingdom.dir.read("bm2/users.bml"), users);
  EXPECT_EQ(kingdom.dir.read("bm2/counties.bml"), counties);
}

}  // namespace
}  // namespace bm2
