// The kingdom's rules asked with no call under way: the kingdom is read from
// its files as the sysop's tool reads it, and no clock, console or line is
// built.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "camelot/abdication.h"
#include "camelot/rankings.h"
#include "platform/file_layer.h"
#include "state/counties_file.h"
#include "state/fiefs.h"
#include "state/kingdom_files.h"
#include "state/users_file.h"

namespace bm2 {
namespace {

// A kingdom's bm2/ in a directory of its own, gone with the test.
class KingdomDir {
 public:
  KingdomDir() : path_(std::filesystem::temp_directory_path() / ("bm2-files-" + std::to_string(std::random_device{}()))) {
    std::filesystem::create_directories(path_);
  }
  ~KingdomDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  KingdomDir(const KingdomDir&) = delete;
  KingdomDir& operator=(const KingdomDir&) = delete;

  void write(const char* file, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream(path_ / file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

Player noble(std::string name, std::int32_t purse, bool male = true) {
  Player player = newPlayer(name + " BBS", name, true, false, male, "1/4/27");
  player.retinue = 0;
  player.vault = 0;
  player.purse = purse;
  return player;
}

void city(Kingdom& kingdom, int index, std::string owner, std::int16_t guards) {
  County& county = kingdom.counties[static_cast<std::size_t>(index)];
  county.terrain = Terrain::kCity;
  county.guards = guards;
  county.city = City{std::move(owner), 10, 0, kLeadersSparedFlag};
}

// Queen Morgana wears the crown; Lord Kay is on the roll twice, and the
// first of him holds his cities; Lord Al's name is too short for a fief to
// count; Lady Elaine, the last caller, is written last.
struct WrittenKingdom {
  WrittenKingdom() {
    Player morgana = noble("Morgana", 100, false);
    morgana.flags |= kMonarchFlag;
    Roll roll;
    roll.table = {morgana, noble("Kay", 500), noble("Al", 450), noble("Kay", 900)};
    roll.monarch = MonarchRef::tableEntry(0);
    roll.current = noble("Elaine", 700, false);
    dir.write("users.bml", encodeUsersFile(roll));

    Kingdom kingdom;
    city(kingdom, kCamelotIndex, "Queen Morgana", 30);  // the royal guard: 600 for the crown
    city(kingdom, 10, "Lord Kay", 5);
    city(kingdom, 200, "Lord Kay", 2);
    city(kingdom, 40, "Lord Al", 50);
    city(kingdom, 41, "Lady Elaine", 1);
    city(kingdom, 42, "The Dragon", kDragonGuards);
    dir.write("counties.bml", encodeCountiesFile(kingdom));
  }
  KingdomDir dir;
};

TEST(KingdomFromFilesTest, TheRankingsAndEachNoblesFiefsComeFromTheFilesAlone) {
  WrittenKingdom written;
  PosixFileLayer files;
  KingdomFiles read = readKingdomFiles(files, written.dir.path());
  ASSERT_EQ(read.problem, KingdomFiles::Problem::kNone);
  GameData& data = read.data;
  EXPECT_EQ(data.player.name, "Elaine");  // the last record plays the caller's part
  ASSERT_EQ(data.players.size(), 4u);

  struct Expected {
    const char* name;
    std::int32_t wealth;
    std::uint16_t fiefs;
  };
  // Kay's two fiefs add 140 to the first Kay; the second Kay and Al hold
  // none; the crown adds the royal guard; Elaine's one fief adds 20.
  const Expected expected[] = {
      {"Kay", 900, 0}, {"Elaine", 720, 1}, {"Morgana", 700, 0}, {"Kay", 640, 2}, {"Al", 450, 0},
  };
  const std::vector<WealthRank> ranks = rankByWealth(data);
  ASSERT_EQ(ranks.size(), std::size(expected));
  for (std::size_t i = 0; i < ranks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ranks[i].player->name, expected[i].name);
    EXPECT_EQ(ranks[i].wealth, expected[i].wealth);
    EXPECT_EQ(ranks[i].fiefs, expected[i].fiefs);
    // The rankings credit exactly the cities the rule for a noble's cities gives.
    EXPECT_EQ(fiefsOf(data, *ranks[i].player).size(), ranks[i].fiefs);
  }
  std::vector<Location> kays;
  for (const County* fief : fiefsOf(data, data.players[1])) kays.push_back(fief->coord);
  EXPECT_EQ(kays, (std::vector<Location>{data.kingdom.counties[10].coord, data.kingdom.counties[200].coord}));

  // The heir is the richest but the last caller: the second Kay, entry 3.
  EXPECT_EQ(heirToTheThrone(data), std::optional<std::size_t>(3));
  // The bulletins are the kingdom's alone: the crown heads them.
  EXPECT_NE(composeBulletins(data).plain.find("Queen Morgana"), std::string::npos);
}

TEST(KingdomFromFilesTest, AKingdomThatCannotBeReadSaysWhy) {
  struct Case {
    const char* what;
    bool users;
    bool counties;
    std::vector<std::uint8_t> countiesBytes;
    std::vector<std::uint8_t> usersBytes;
    KingdomFiles::Problem problem;
  };
  Roll roll;
  roll.current = noble("Elaine", 0, false);
  const std::vector<std::uint8_t> users = encodeUsersFile(roll);
  const std::vector<std::uint8_t> counties = encodeCountiesFile(Kingdom{});
  const std::vector<std::uint8_t> shortRealm(counties.begin(), counties.begin() + 100);
  const Case cases[] = {
      {"no users file", false, true, counties, users, KingdomFiles::Problem::kUsersUnreadable},
      {"no counties file", true, false, counties, users, KingdomFiles::Problem::kCountiesUnreadable},
      {"a realm cut short", true, true, shortRealm, users, KingdomFiles::Problem::kRealmDamaged},
      {"no whole record", true, true, counties, {1, 2, 3}, KingdomFiles::Problem::kEmptyRoll},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KingdomDir dir;
    if (c.users) dir.write("users.bml", c.usersBytes);
    if (c.counties) dir.write("counties.bml", c.countiesBytes);
    PosixFileLayer files;
    EXPECT_EQ(readKingdomFiles(files, dir.path()).problem, c.problem);
  }
}

}  // namespace
}  // namespace bm2
