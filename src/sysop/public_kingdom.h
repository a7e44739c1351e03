#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "crown/monarch_record.h"
#include "messages/message.h"
#include "state/game_data.h"

namespace bm2 {

// The kingdom as every caller may see it on the game's public screens, and
// nothing more: the pecking order, the rulers of Camelot and the public
// notices. No letters, vaults, purses, contracts, guards or squares of the
// map: what is not here cannot leave the door.

// One line of the pecking order.
struct PublicRank {
  std::string name;        // the titled name, "Lady Enid"
  bool alias = false;      // plays under a name unlike his BBS name (the screen's *)
  std::int32_t wealth = 0;
  bool inCamelot = false;  // "In Camelot", or else questing
  unsigned fiefs = 0;
};

// One coronation on the roll of rulers, with the length of the reign.
struct PublicReign {
  std::string name;     // "King Gawain"
  std::string crowned;  // M/D/YY
  int days = 0;         // to the next coronation; the last one to the day of making
};

// A public notice still standing.
struct PublicNotice {
  std::string date;  // M/D/YY
  std::array<std::string, 4> lines;
  std::string from;
};

// What the pages say of a kingdom whose first day has not begun.
inline constexpr std::string_view kNoDayYet = "The kingdom's first day has yet to dawn.";

struct PublicKingdom {
  std::string madeOn;      // the day these pages were made, M/D/YY
  std::string kingdomDay;  // the kingdom's own day, the last that began; empty before the first
  std::string monarch;     // the titled name of the one who wears the crown
  std::optional<std::string> crowned;  // his coronation's day, when the roll of rulers holds it
  std::vector<PublicRank> rankings;    // as the R command shows them: the monarch, then richest first
  std::vector<PublicReign> rulers;     // oldest coronation first
  std::vector<PublicNotice> notices;   // in the order they were posted
};

// The public face of a kingdom on `today` (M/D/YY): the pecking order, the
// lengths of the reigns and the standing public notices, each by the game's
// own rule, from the kingdom's data, its roll of rulers and its letters.
// Every text is given as the game shows it to another caller (printable
// characters only); the kingdom's day is the last that began in it, the
// monarch's own last day.
PublicKingdom gatherPublicKingdom(GameData& data, std::span<const MonarchRecord> rulers,
                                  std::span<const Message> letters, std::string_view today);

}  // namespace bm2
