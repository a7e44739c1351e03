#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_layer.h"
#include "e2e/door_process.h"
#include "fakes/door_rig.h"
#include "fakes/kingdom_fixture.h"
#include "state/counties_file.h"
#include "state/users_file.h"
#include "crown/placeholder_monarch.h"

namespace bm2 {
namespace {

using testing::DoorProcess;
using testing::TempDir;

// A kingdom of plains under the placeholder King: Thornbury, a city nobody
// holds, just north of Camelot, whose royal guard is away; the dragon
// sleeps far off at Z0.
struct RealmKingdom {
  RealmKingdom() {
    for (const char* file : {"textmsg.bml", "textmsg1.bml", "intro.bml", "mainmenu.bml", "widemenu.bml",
                             "instruct.bml", "questhlp.bml", "jousters.bml"})
      std::filesystem::copy_file(std::filesystem::path(BM2_DATA_DIR) / file, dir.path() / "bm2" / file);
    Kingdom kingdom = testing::smallKingdom();
    kingdom.counties[kCamelotIndex].guards = 0;
    County& thornbury = *countyAt(kingdom, *Location::parse("M4"));
    thornbury.name = "Thornbury";
    thornbury.terrain = Terrain::kCity;
    thornbury.guards = 0;
    thornbury.city = City{"", 20, 0, 0};
    County& lair = *countyAt(kingdom, *Location::parse("Z0"));
    lair.guards = kDragonGuards;
    kingdom.dragonHoard = 1000;
    PosixFileLayer files;
    files.write(dir.path() / "bm2" / "counties.bml", encodeCountiesFile(kingdom));
    Roll roll;
    roll.table.push_back(placeholderMonarch());
    roll.monarch = MonarchRef::tableEntry(0);
    files.write(dir.path() / "bm2" / "users.bml", encodeUsersFile(roll));
  }

  // The next caller, as the BBS names him in its drop file.
  void caller(const std::string& first) const {
    std::string dorinfo;
    for (const std::string line : {"THE CASTLE BBS", "MERLIN", "AMBROSIUS", "COM1", "38400 BAUD,N,8,1", "0",
                                   first.c_str(), "OF ORKNEY", "Camelot", "1", "100", "30"})
      dorinfo += line + "\r\n";
    dir.write("DORINFO1.DEF", dorinfo);
  }
  TempDir dir;
};

struct Visit {
  explicit Visit(const RealmKingdom& kingdom) : door(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}}) {}

  // Each answer is typed once its prompt has come whole.
  bool dialogue(const std::vector<std::pair<std::string, std::string>>& steps) {
    for (const auto& [prompt, keys] : steps) {
      if (!door.answer(prompt, keys)) {
        ADD_FAILURE() << "never asked: " << prompt;
        return false;
      }
    }
    return true;
  }

  // A newcomer becomes a Lord of the realm under the name `name`.
  bool enrol(const std::string& name) {
    return dialogue({{"characters in a line?  (Y/N) ", "y"},
                     {"Press a Key <<*>>", " "},
                     {"Press a Key <<*>>", " "},
                     {"(Y/N)\r\n", "y"},
                     {"a Lord or a Lady?", "lord\r"},
                     {"an alias in our kingdom? (Y/N) ", "y"},
                     {"known to thy peers.\r\n           ", name + "\r"},
                     {"Your Grace? (Y/N) ", "y"},
                     {"ANSI?  (Y/N) ", "y"},
                     {"Press a Key <<*>>", " "}});
  }

  // Past the status report's pages, the letters and the beggar, to a menu's prompt.
  bool reach(const std::string& prompt) {
    const std::vector<std::string> stops = {prompt, "Do you give him a piece of gold?  ", "Press a Key <<*>>"};
    for (;;) {
      const auto stop = door.waitForFirst(stops);
      if (!stop) return false;
      if (*stop == 0) return door.answer(prompt, "");
      if (!door.answer(stops[*stop], *stop == 1 ? "n" : " ")) return false;
    }
  }

  bool leave() {
    door.type("x");
    return door.exitCode() == 0;
  }

  DoorProcess door;
};

constexpr const char* kCamelotPrompt = "Enter your selection : ";
constexpr const char* kQuestingPrompt = "(?)  Toggle Expert Mode On/Off\r\n";

TEST(DoorRealmTest, ACaptureIsSeenByTheNextCallerAndAWarCrownsANewKing) {
  RealmKingdom kingdom;

  // Gawain rides out past the taxman, marches north and takes Thornbury.
  kingdom.caller("GAWAIN");
  {
    Visit gawain(kingdom);
    ASSERT_TRUE(gawain.enrol("Gawain"));
    ASSERT_TRUE(gawain.reach(kCamelotPrompt));
    gawain.door.type("q");
    ASSERT_TRUE(gawain.dialogue({{"Have a pleasant journey!\r\n\r\n", ""}, {"Press a Key <<*>>", " "}}));
    ASSERT_TRUE(gawain.reach(kQuestingPrompt));
    gawain.door.type("t");
    ASSERT_TRUE(gawain.dialogue({{"Direction? (+ to remain)  ", "N\r"}}));
    ASSERT_TRUE(gawain.door.waitFor("This is the city of Thornbury,"));
    ASSERT_TRUE(gawain.reach(kQuestingPrompt));
    gawain.door.type("c");
    ASSERT_TRUE(gawain.dialogue({{"(S)pare them   ", "s"},
                                 {"Press a Key <<*>>", " "},
                                 {"protecting thy city?", "5\r"},
                                 {"Press a Key <<*>>", " "},
                                 {"(Enter 1 or 2) ", "1\r"},
                                 {"Press a Key <<*>>", " "}}));
    ASSERT_TRUE(gawain.reach(kQuestingPrompt));
    ASSERT_TRUE(gawain.leave());
  }

  // Kay storms the unguarded castle, then rides out to see Gawain's fief.
  kingdom.caller("KAY");
  {
    Visit kay(kingdom);
    ASSERT_TRUE(kay.enrol("Kay"));
    ASSERT_TRUE(kay.reach(kCamelotPrompt));
    kay.door.type("w");
    ASSERT_TRUE(kay.dialogue({{"King Arthur the Impotent is OVERTHROWN!", ""},
                              {"Press a Key <<*>>", " "},
                              {"wouldst thou have defending Camelot? ", "10\r"},
                              {"Press a Key <<*>>", " "}}));
    ASSERT_TRUE(kay.reach(kCamelotPrompt));
    EXPECT_NE(kay.door.received.find("Ruled by the Magnificent King Kay!"), std::string::npos);
    kay.door.type("q");
    ASSERT_TRUE(kay.reach(kQuestingPrompt));
    kay.door.type("t");
    ASSERT_TRUE(kay.dialogue({{"Direction? (+ to remain)  ", "N\r"}}));
    ASSERT_TRUE(kay.door.waitFor("It is defended by 5 bold knights!"));
    EXPECT_NE(kay.door.received.find("Lord Gawain"), std::string::npos);
    ASSERT_TRUE(kay.reach(kQuestingPrompt));
    ASSERT_TRUE(kay.leave());
  }

  // The next caller meets the new King, and the roll of rulers has him.
  kingdom.caller("PERCIVAL");
  {
    Visit percival(kingdom);
    ASSERT_TRUE(percival.enrol("Percival"));
    ASSERT_TRUE(percival.reach(kCamelotPrompt));
    EXPECT_NE(percival.door.received.find("Ruled by the Magnificent King Kay!"), std::string::npos);
    EXPECT_NE(percival.door.received.find("VIVA King Kay"), std::string::npos);
    ASSERT_TRUE(percival.leave());
  }
  // Gawain, back in his fief, reads the sheriff's letter of the King's visit.
  kingdom.caller("GAWAIN");
  {
    Visit gawain(kingdom);
    const std::vector<std::string> stops = {kQuestingPrompt, "(S)ave or (D)elete?  ", "Press a Key <<*>>",
                                            "Do you give him a piece of gold?  "};
    for (;;) {
      const auto stop = gawain.door.waitForFirst(stops);
      ASSERT_TRUE(stop) << gawain.door.received;
      if (*stop == 0) break;
      ASSERT_TRUE(gawain.door.answer(stops[*stop], *stop == 1 ? "d" : *stop == 2 ? " " : "n"));
    }
    EXPECT_NE(gawain.door.received.find("visited Thornbury at M4"), std::string::npos);
    EXPECT_NE(gawain.door.received.find("and took 1 knight in tribute."), std::string::npos);
    EXPECT_NE(gawain.door.received.find("The captain of the guard reports that the King hast visited thy city"),
              std::string::npos);
    EXPECT_NE(gawain.door.received.find("It is defended by 4 bold knights!"), std::string::npos);
    ASSERT_TRUE(gawain.leave());
  }

  const std::string roll = kingdom.dir.read("bm2/monarchs.bml");
  ASSERT_EQ(roll.size(), 48u);
  EXPECT_EQ(roll.substr(0, 9), std::string("King Kay\0", 9));
  // Arthur the Impotent left the roll of players: Gawain, Kay and Percival remain.
  EXPECT_EQ(kingdom.dir.read("bm2/users.bml").size(), 3u * 136u);
}

}  // namespace
}  // namespace bm2
