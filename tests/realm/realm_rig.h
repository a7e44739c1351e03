#pragma once

#include "camelot/camelot_rig.h"
#include "fakes/kingdom_fixture.h"
#include "messages/message.h"
#include "state/kingdom.h"
#include "state/record_codec.h"
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bm2::testing {

// Lord Gawain in a small realm under King Arthur (the players-table entry 0)
// on 12/22/26, with every text section the cities, battles, treasury and
// crown show written as one marked line, so a test can see which was shown.
struct RealmRig : CamelotRig {
  RealmRig() {
    rs.today = "12/22/26";
    rs.logFileName = "door.log";
    rs.monarchTitleWord = "King";
    rs.kingdom = smallKingdom();
    rs.kingdom.counties[kCamelotIndex].city->owner = "King Arthur";
    std::string second = "BEGGAR\nA ragged old man plucks at thy sleeve.\n\"Spare a piece\n~\n";
    for (const char* key :
         {"INN", "MANYKNIGHTS", "NOLEADERS", "HUNT", "PIGEONS", "HONORKING", "PLOWSHARES", "BEATEM",
          "DRAGONSPOOR", "CAPTURED", "UPTHINE", "ROUNDUP", "FOLLY", "RETREAT", "ALERTGUARDS", "KLUTZ",
          "TOOMUCH", "VAULT", "STUNNED"})
      second += std::string(key) + "\n[" + key + "]\n~\n";
    dir.write("bm2/textmsg1.bml", second);
    dir.write("bm2/textmsg.bml", "LEADERFATE\n[LEADERFATE]\n~\n");
  }

  Player& arthurRecord() { return rs.players.front(); }

  // Another noble on the roll, standing at `where`.
  Player& addNoble(std::string_view name, bool male, Location where, std::uint16_t retinue = 0) {
    Player noble = newPlayer(std::string("caller ") + std::string(name), name, true, false, male, "12/21/26");
    noble.location = where;
    noble.retinue = retinue;
    noble.purse = 0;
    noble.vault = 0;
    rs.players.push_back(noble);
    return rs.players.back();
  }

  County& square(std::string_view where) { return *countyAt(rs.kingdom, *Location::parse(where)); }
  County& makeCity(std::string_view where, std::string_view name, std::string_view owner, std::int16_t guards,
                   std::int16_t taxRate = 20, std::int16_t coffers = 0, std::uint16_t flags = 0) {
    County& county = square(where);
    county.name = name;
    county.terrain = Terrain::kCity;
    county.guards = guards;
    county.city = City{std::string(owner), taxRate, coffers, flags};
    return county;
  }

  // The letters on disk, oldest first.
  std::vector<Message> letters() const {
    const std::string bytes = dir.read("bm2/messages.bml");
    const std::vector<std::uint8_t> raw(bytes.begin(), bytes.end());
    RecordReader in(raw);
    std::vector<Message> found;
    while (std::optional<Message> letter = decodeMessage(in)) found.push_back(*letter);
    return found;
  }

  // Dice that fall draw by draw as given: each pair is (n of random(n), the draw wanted).
  void dice(std::initializer_list<std::pair<int, int>> draws) {
    rs.rng.seed(seedWhere([&](Random& d) {
      for (const auto& [n, want] : draws)
        if (d.random(n) != want) return false;
      return true;
    }));
  }

  bool shows(std::string_view text) const { return console.shown.find(text) != std::string::npos; }
  std::string log() const { return dir.read("door.log"); }
};

}  // namespace bm2::testing

namespace bm2::testing {

// The roads' rig: Lord Gawain out in the realm under King Arthur: the small kingdom (plains,
// Camelot at M5, Lord Kay's Ravensholm at B3), moves and knights to spare,
// and text libraries whose sections show only their own key in brackets
// ("[DESERT]"), so a test sees which narrative was told.
struct RoadRig : CamelotRig {
  RoadRig() {
    rs.kingdom = smallKingdom();
    rs.wizardSquare = Location{'A', '9'};
    rs.player.location = Location{'F', '4'};
    markKnown(rs.player, rs.player.location);
    std::string main;
    for (const char* key : {"DESERT", "SWAMP", "FOREST", "PLAINS", "MOUNTAINS", "ROBINHOOD"})
      main += std::string(key) + "\n[" + key + "]\n~\n";
    dir.write("bm2/textmsg.bml", main);
    std::string second;
    for (const char* key : {"COMPASS", "BONEYARD", "ABANDONED", "KEEPYOURPURSE", "300GP", "LEGEND", "SLEGEND",
                            "SCOUTLATE", "FLAYED", "BEGGAR"})
      second += std::string(key) + "\n[" + key + "]\n~\n";
    dir.write("bm2/textmsg1.bml", second);
    dir.write("bm2/questhlp.bml", "Wise Men\n 1 Roads\n* 1 Of Roads\nMarch with care.\n");
  }

  County& square(std::string_view name) { return *countyAt(rs.kingdom, *Location::parse(name)); }
  void standAt(std::string_view name) {
    rs.player.location = *Location::parse(name);
    markKnown(rs.player, rs.player.location);
  }
  // A square of the given terrain, named for the test.
  County& lay(std::string_view name, Terrain terrain, std::int16_t guards = 0) {
    County& county = square(name);
    county.terrain = terrain;
    county.guards = guards;
    county.name = "Test Land";
    if (terrain == Terrain::kCity && !county.city) county.city = City{};
    return county;
  }
};

}  // namespace bm2::testing

namespace bm2::testing {

// The press-a-key pause on an 80-column screen, wiped again once answered.
inline std::string pauseShown() {
  return std::string(28, ' ') + "<<*>> Press a Key <<*>>\r" + std::string(52, ' ') + "\r";
}

}  // namespace bm2::testing
