#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/file_layer.h"
#include "fakes/door_rig.h"
#include "state/counties_file.h"
#include "state/kingdom.h"
#include "state/player.h"
#include "state/users_file.h"

namespace bm2::testing {

// A small realm: plains everywhere, Camelot at M5 and one city at B3.
inline Kingdom smallKingdom() {
  Kingdom kingdom;
  for (County& county : kingdom.counties) {
    county.name = "Open Plain";
    county.terrain = Terrain::kPlain;
  }
  County& camelot = kingdom.counties[kCamelotIndex];
  camelot.name = "Camelot";
  camelot.terrain = Terrain::kCity;
  camelot.guards = 300;
  camelot.city = City{"King Arthur the Impotent", 10, 0, 0};
  County& ravensholm = kingdom.counties[13];
  ravensholm.name = "Ravensholm";
  ravensholm.terrain = Terrain::kCity;
  ravensholm.guards = 3;
  ravensholm.city = City{"Lord Kay", 20, 50, kLeadersSparedFlag};
  return kingdom;
}

inline Player arthur(std::string_view lastDate) {
  Player king = newPlayer("<the crown>", "Arthur the Impotent", true, false, true, lastDate);
  king.flags |= kMonarchFlag;
  return king;
}

// A kingdom installed in the rig's directory: the real texts and screens of
// data/, the small realm, and a roll of the given players.
inline void installKingdom(DoorRig& rig, const std::vector<Player>& roll) {
  PosixFileLayer files;
  for (const char* file : {"textmsg.bml", "textmsg1.bml", "intro.bml", "mainmenu.bml", "widemenu.bml",
                           "instruct.bml", "questhlp.bml", "jousters.bml"}) {
    // Copied through the game's own file layer, which carries on after a
    // signal (the fuzzer's timer) interrupts a read or a write.
    const auto text = files.read(std::filesystem::path(BM2_DATA_DIR) / file);
    if (!text || !files.write(rig.dir.path() / "bm2" / file, *text))
      throw std::runtime_error(std::string("cannot install ") + file);
  }
  const std::vector<std::uint8_t> counties = encodeCountiesFile(smallKingdom());
  files.write(rig.dir.path() / "bm2" / "counties.bml", counties);
  Roll users;
  users.table = roll;
  files.write(rig.dir.path() / "bm2" / "users.bml", encodeUsersFile(users));
}

// The players on the roll as it stands on disk.
inline std::vector<Player> rollOnDisk(const DoorRig& rig, const char* file = "users.bml") {
  PosixFileLayer files;
  const auto bytes = files.read(rig.dir.path() / "bm2" / file);
  if (!bytes) return {};
  UsersFileLoad load = decodeUsersFile(*bytes, "");
  return load.roll.table;
}

// Keys for a remote caller, one answer a second, each typed after the last
// was taken (so that no write throws it away as type-ahead).
inline void callerAnswers(DoorRig& rig, const std::vector<std::string>& answers, double from = 1) {
  double at = from;
  for (const std::string& answer : answers) rig.line->type(at++, answer);
}

}  // namespace bm2::testing
