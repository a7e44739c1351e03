/*
 * Checks the kingdom's ranking by wealth, the bulletins and screens drawn from it, and the roll of
 * rulers with the length of each reign. A test builds a rig, alters its run state or its files,
 * and then reads the result from a returned value, the console, the line or a written file. Keys
 * are queued with press() before a screen is shown, because the screens pause for them.
 * rankByWealth orders by worth alone, while the bulletins and the rankings screen put the crown
 * first whatever it owns.
 */
#include "camelot/rankings.h"

#include <gtest/gtest.h>

#include "camelot_rig.h"
#include "crown/monarch_record.h"
#include "door/door_exit.h"
#include "door/terminal.h"
#include "fakes/faulty_files.h"
#include "visit/departure.h"

namespace bm2 {
namespace {

using testing::CamelotRig;
using testing::count;

// A noble with nothing but `gold` in his purse, so that his worth is exactly it.
Player nobleWorth(std::string name, std::int32_t gold) {
  // The one name serves as both the BBS name and the noble's name, so no alias star is drawn
  // unless a test changes bbsName.
  Player noble = newPlayer(name, name, true, false, true, "12/22/26");
  noble.retinue = 0;
  noble.vault = 0;
  noble.purse = gold;
  return noble;
}

// Reads through the player pointers in the ranks, so the run state they were made from must still
// be alive and its table unchanged.
std::vector<std::string> namesInOrder(const std::vector<WealthRank>& ranks) {
  std::vector<std::string> names;
  for (const WealthRank& rank : ranks) names.push_back(rank.player->name);
  return names;
}

// Equal fortunes do not keep their table order, so a stable sort would fail here. Traced by
// swapping whenever a later entry is richer: 0, 1, 3, 1, 2 first brings Three to the front,
// leaving Arthur, First, Second, Two behind. Next First passes Arthur and is then swapped with
// Two, which sends First to the very end, behind Second. The last passes lift Second and then
// First over Arthur.
TEST(RankingsTest, EqualFortunesFallAsTheExchangeSortLeavesThem) {
  CamelotRig rig;
  // Arthur (the monarch, 0 worth here) then wealth 1, 3, 1 in the table, the caller last with 2.
  rig.rs.players.front() = nobleWorth("Arthur", 0);
  rig.rs.players.front().flags |= kMonarchFlag;
  // Each guard at Camelot would add 20 to the monarch's worth, and Arthur must stay at 0.
  rig.rs.kingdom.counties[kCamelotIndex].guards = 0;
  rig.rs.players.push_back(nobleWorth("First", 1));
  rig.rs.players.push_back(nobleWorth("Three", 3));
  rig.rs.players.push_back(nobleWorth("Second", 1));
  rig.rs.player = nobleWorth("Two", 2);
  const std::vector<WealthRank> ranks = rankByWealth(rig.rs);
  EXPECT_EQ(namesInOrder(ranks), (std::vector<std::string>{"Three", "Two", "Second", "First", "Arthur"}));
}

TEST(RankingsTest, FiefsAndTheRoyalGuardAddTwentyAKnight) {
  CamelotRig rig;
  RunState& rs = rig.rs;
  rs.players.front() = nobleWorth("Arthur", 0);
  rs.players.front().flags |= kMonarchFlag;
  rs.players.push_back(nobleWorth("Al", 0));  // "Lord Al": too short a name to be credited
  rs.player = nobleWorth("Gawain", 0);
  struct Fief {
    int index;
    const char* owner;
    std::int16_t guards;
  };
  // Owners are matched by exact text. Were the lower-case spelling credited, Gawain would gain
  // another 50 * 20 = 1000 and a third fief.
  const Fief fiefs[] = {
      {13, "Lord Gawain", 3},   // his
      {20, "Lord Gawain", 10},  // his
      {30, "lord gawain", 50},  // another spelling: nobody's
      {40, "Lord Al", 7},       // seven characters: nobody's
      {50, "The Dragon", -100}, // the dragon's
  };
  for (const Fief& f : fiefs) {
    County& county = rs.kingdom.counties[f.index];
    county.terrain = Terrain::kCity;
    county.guards = f.guards;
    county.city = City{f.owner, 10, 0, 0};
  }
  County& camelot = rs.kingdom.counties[kCamelotIndex];
  camelot.terrain = Terrain::kCity;
  camelot.city = City{"King Arthur", 10, 0, 0};
  camelot.guards = 10;

  // Gawain's two cities hold 3 + 10 knights, so he is worth 260 and leads Arthur's 200. Camelot's
  // guard counts toward the crown's wealth but not as a fief, hence Arthur's 0 fiefs.
  const std::vector<WealthRank> ranks = rankByWealth(rs);
  ASSERT_EQ(ranks.size(), 3u);
  // The caller's rank points at the caller's own record in the run state, not at a copy.
  EXPECT_EQ(ranks[0].player, &rs.player);
  EXPECT_EQ(ranks[0].wealth, 13 * 20);
  EXPECT_EQ(ranks[0].fiefs, 2);
  EXPECT_EQ(ranks[1].player->name, "Arthur");  // the royal guard is the crown's
  EXPECT_EQ(ranks[1].wealth, 10 * 20);
  EXPECT_EQ(ranks[1].fiefs, 0);
  EXPECT_EQ(ranks[2].player->name, "Al");
  EXPECT_EQ(ranks[2].fiefs, 0);
}

// Arthur reigns poor; Gawain (an alias) and Kay lead him in gold.
struct RankedRig : CamelotRig {
  RankedRig() {
    rs.players.front() = nobleWorth("Arthur", 50);
    // Differs from the name in case alone, which does not count as an alias: the expected lines
    // give Arthur no star, while JOHN SMITH earns Gawain one.
    rs.players.front().bbsName = "ARTHUR";
    rs.players.front().flags |= kMonarchFlag;
    Player kay = nobleWorth("Kay", 900);
    // Without the male flag Kay is titled Lady, and at B3 she is shown as Questing rather than In
    // Camelot.
    kay.flags &= ~kMaleFlag;
    kay.location = Location{'B', '3'};
    rs.players.push_back(kay);
    rs.player = nobleWorth("Gawain", 1234);
    rs.player.bbsName = "JOHN SMITH";
    rs.kingdom.counties[kCamelotIndex].guards = 0;
  }
};

// Both forms are built from the same four strings, so the coloured bulletin may differ from the
// plain one by its colour sequences and nothing else. The crown's line comes first with 50, ahead
// of 1234 and 900.
TEST(RankingsTest, TheBulletinsHoldTheirExactBytes) {
  RankedRig rig;
  const Bulletins bulletins = composeBulletins(rig.rs);
  const std::string lines =
      "King Arthur                                 50      In Camelot       0\r\n"
      "Lord Gawain                          *    1234      In Camelot       0\r\n"
      "Lady Kay                                   900      Questing         0\r\n";
  const std::string header = "     PLAYER                (alias=*)   WEALTH      SITUATION     FIEFS\r\n";
  const std::string rule = "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~  ~~~~~~~~    ~~~~~~~~~~~    ~~~~~\r\n";
  const std::string title = "                                BRANDMERE TOP TEN\r\n\r\n";
  EXPECT_EQ(bulletins.plain, "\r\n\r\n" + title + header + rule + lines);
  EXPECT_EQ(bulletins.ansi, "\r\n\r\n\x1b[0;1;31;40m" + title + "\x1b[0;1;34;40m" + header + "\x1b[0;34;40m" + rule +
                                "\x1b[0;1;33;40m" + lines + "\x1b[0;37;40m");
}

// R and L as the caller sees them, byte for byte.
TEST(RankingsTest, TheRankingsAndTheEmptyRollReachTheCallerAsWritten) {
  const auto colour = [](int c) { return colourSequence(c); };
  // The prompt ends at column 28 + 23 = 51, so the 52 blanks between the two carriage returns wipe
  // all of it and leave the cursor at the line's start.
  const std::string pause = colour(11) + std::string(28, ' ') + "<<*>> Press a Key <<*>>\r" + std::string(52, ' ') + "\r";
  const std::string clear = "\x1b[2J\x1b[H";
  RankedRig ranked;
  ranked.remote();
  ranked.press(" ");
  showRankings(ranked.rs);
  EXPECT_EQ(ranked.line->sent,
            clear + "\r\n\r\n" + colour(12) + testing::centred("ROYAL PECKING ORDER") + "\r\n" + colour(9) +
                "     PLAYER                (alias=*)   WEALTH      SITUATION     FIEFS\r\n" + colour(1) +
                "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~  ~~~~~~~~    ~~~~~~~~~~~    ~~~~~\r\n" + colour(14) +
                "King Arthur                                 50      In Camelot       0\r\n"
                "Lord Gawain                          *    1234      In Camelot       0\r\n"
                "Lady Kay                                   900      Questing         0\r\n" +
                pause);

  CamelotRig unrolled;
  unrolled.remote();
  unrolled.press(" ");
  showRulers(unrolled.rs);
  // The headings are drawn even when there is no ruler to list. Unlike the rankings, this screen
  // sends one more colour after its pause.
  EXPECT_EQ(unrolled.line->sent,
            clear + "\r\n" + colour(12) + testing::centred("RULERS of CAMELOT") + "\r\n" + colour(9) +
                "                                      Coronation    Length of\r\n" +
                "     Monarch's Name                      Date      Reign (Days)\r\n" + colour(1) +
                "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~  ~~~~~~~~    ~~~~~~~~~~~~\r\n" + colour(14) +
                "No true king or queen has yet ascended the throne!\r\n\r\n" + pause + colour(15));
}

TEST(RankingsTest, TheBulletinsStopAtTenAndTheScreenShowsEveryone) {
  RankedRig rig;
  // Twenty more nobles, each poorer than Kay: Knight 19 the richest of them.
  for (int i = 0; i < 20; ++i) rig.rs.players.push_back(nobleWorth("Knight " + std::to_string(i), 100 + i));
  const Bulletins bulletins = composeBulletins(rig.rs);
  // Arthur, Gawain and Kay take three of the ten places, which leaves seven for Knights 19 down to
  // 13. The blank after the number in the searches below keeps "Knight 1" from matching "Knight
  // 13".
  EXPECT_EQ(count(bulletins.plain, "Lord Knight"), 7);
  EXPECT_NE(bulletins.plain.find("Lord Knight 13 "), std::string::npos);
  EXPECT_EQ(bulletins.plain.find("Lord Knight 12 "), std::string::npos);

  // 23 lines on the screen: a pause after the seventeenth and one at the end.
  rig.press("  ");
  showRankings(rig.rs);
  const std::string shown = rig.shownSinceLastLook();
  EXPECT_EQ(count(shown, "Lord Knight"), 20);
  EXPECT_EQ(count(shown, "Press a Key"), 2);
  EXPECT_LT(shown.find("King Arthur"), shown.find("Lord Gawain"));  // the crown first, though poorest
  const std::size_t firstPause = shown.find("Press a Key");
  // Seventeen lines before the pause are the three leaders and fourteen knights, 19 down to 6, so
  // Knight 5 opens the next page.
  EXPECT_NE(shown.substr(0, firstPause).find("Lord Knight 6 "), std::string::npos);
  EXPECT_EQ(shown.substr(0, firstPause).find("Lord Knight 5 "), std::string::npos);
}

TEST(RankingsTest, EveryDepartureRewritesTheBulletinsEvenUnsaved) {
  RankedRig rig;
  rig.rs.doNotSave = true;
  rig.dir.write("bm2stats.txt", "an old bulletin");
  depart(rig.rs);
  // Composed after the departure, so the files are compared with the state that depart() left
  // behind.
  EXPECT_EQ(rig.dir.read("bm2stats.txt"), composeBulletins(rig.rs).plain);
  EXPECT_EQ(rig.dir.read("bm2stats.ans"), composeBulletins(rig.rs).ansi);
}

// Each round starts from a new rig with old bulletins and moves the fault one file step later,
// once with a failing step and once with a simulated crash. The two files are judged separately:
// one may already be new while the other is still old, but neither may be missing, empty or half
// written. In Fail mode writeBulletins must cope by itself, since the catch takes nothing but
// Crash.
TEST(RankingsTest, ABulletinWriteStoppedAtAnyStepLeavesTheOldBulletinOrTheNew) {
  RankedRig finished;
  const Bulletins fresh = composeBulletins(finished.rs);
  for (const auto mode : {testing::FaultyFiles::Mode::Fail, testing::FaultyFiles::Mode::Crash}) {
    for (int step = 1;; ++step) {
      RankedRig rig;
      rig.dir.write("bm2stats.ans", "old colour");
      rig.dir.write("bm2stats.txt", "old plain");
      testing::FaultyFiles faulty(step, mode);
      rig.rs.files = &faulty;
      rig.rs.logFileName = "door.log";
      try {
        writeBulletins(rig.rs);
      } catch (const testing::Crash&) {
      }
      const std::string ansi = rig.dir.read("bm2stats.ans");
      const std::string plain = rig.dir.read("bm2stats.txt");
      EXPECT_TRUE(ansi == "old colour" || ansi == fresh.ansi) << "step " << step;
      EXPECT_TRUE(plain == "old plain" || plain == fresh.plain) << "step " << step;
      // Fewer steps taken than the faulted one means the write finished before the fault was
      // reached, so there are no later steps to try. The limit of 50 below ends the loop should
      // that never happen.
      if (faulty.steps() < step) break;  // every step ran untouched
      ASSERT_LT(step, 50);
    }
  }
}

// Writes the rulers in the order given, which must be the order of coronation because each reign
// is measured to the next entry.
void writeRoll(CamelotRig& rig, const std::vector<MonarchRecord>& rulers, std::size_t extraBytes = 0) {
  std::vector<std::uint8_t> bytes;
  RecordWriter out(bytes);
  for (const MonarchRecord& ruler : rulers) encodeMonarch(out, ruler);
  bytes.insert(bytes.end(), extraBytes, 'X');  // a coronation cut short by a crash
  rig.dir.write("bm2/monarchs.bml", std::string(bytes.begin(), bytes.end()));
}

TEST(RulersTest, EachReignRunsToTheNextCoronationAndTheLastToToday) {
  CamelotRig rig;
  rig.rs.today = "12/22/26";
  const std::vector<MonarchRecord> roll = {
      {"King Arthur the Impotent", "1/1/26"}, {"Queen Morgan", "1/11/26"}, {"King Kay", "12/22/26"}};
  writeRoll(rig, roll, 20);
  // The same lengths for the pages published outside the door.
  for (const auto& [i, days] : {std::pair{0, 10}, {1, 345}, {2, 0}})
    EXPECT_EQ(reignLength(roll, static_cast<std::size_t>(i), rig.rs.today), days) << i;
  rig.press(" ");
  showRulers(rig.rs);
  // The blank line straight after King Kay shows that the 20 stray bytes at the end of the roll
  // produced no fourth ruler.
  EXPECT_NE(rig.console.shown.find("King Arthur the Impotent                  1/1/26          10\r\n"
                                   "Queen Morgan                             1/11/26         345\r\n"
                                   "King Kay                                12/22/26           0\r\n"
                                   "\r\n"),
            std::string::npos)
      << rig.console.shown;
  EXPECT_EQ(count(rig.console.shown, "Press a Key"), 1);
}

TEST(RulersTest, ALongRollGoesOnOverTheNextPage) {
  CamelotRig rig;
  rig.rs.today = "12/22/26";
  std::vector<MonarchRecord> rulers;
  for (int i = 1; i <= 15; ++i) rulers.push_back({"King Number " + std::to_string(i), "1/" + std::to_string(i) + "/26"});
  writeRoll(rig, rulers);
  rig.press("  ");
  showRulers(rig.rs);
  const std::string& shown = rig.console.shown;
  const std::size_t turn = shown.find("RULERS of CAMELOT (continued)");
  ASSERT_NE(turn, std::string::npos);
  // Fourteen read when the page turns, thirteen of them told.
  EXPECT_EQ(count(shown.substr(0, turn), "King Number"), 13);
  EXPECT_EQ(count(shown.substr(turn), "King Number"), 2);
  EXPECT_EQ(count(shown, "Press a Key"), 2);
}

// The same sentence as in the byte-for-byte test, looked for here on the console instead of the
// line.
TEST(RulersTest, NoRollYetMeansNoTrueKing) {
  CamelotRig rig;
  rig.press(" ");
  showRulers(rig.rs);
  EXPECT_NE(rig.console.shown.find("No true king or queen has yet ascended the throne!"), std::string::npos);
}

}  // namespace
}  // namespace bm2
