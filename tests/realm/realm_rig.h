#pragma once

#include <string>
#include <string_view>

#include "camelot/camelot_rig.h"
#include "fakes/kingdom_fixture.h"
#include "state/kingdom.h"

namespace bm2::testing {

// Lord Gawain out in the realm under King Arthur: the small kingdom (plains,
// Camelot at M5, Lord Kay's Ravensholm at B3), moves and knights to spare,
// and text libraries whose sections show only their own key in brackets
// ("[DESERT]"), so a test sees which narrative was told.
struct RealmRig : CamelotRig {
  RealmRig() {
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
