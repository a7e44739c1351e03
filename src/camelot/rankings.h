#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "crown/monarch_record.h"
#include "state/game_data.h"
#include "state/run_state.h"

namespace bm2 {

// One noble's place in the wealth ranking.
struct WealthRank {
  Player* player = nullptr;  // into the players table or the current player
  std::int32_t wealth = 0;   // worth, plus 20 a knight guarding his fiefs (and the royal guard for the crown)
  std::uint16_t fiefs = 0;   // cities credited to him
};

// Every noble, the players table in order and then the current player,
// richest first, each credited with his fiefs (fiefsOf). Equal fortunes are
// ordered as the kingdom's exchange sort has always left them, which is not
// the roll's order. The references hold until the players table next changes.
std::vector<WealthRank> rankByWealth(GameData& data);

// The ranking as the R command, the bulletins and the pages outside the door
// list it: rankByWealth with the monarch taken to the head, the rest in
// their order.
std::vector<WealthRank> peckingOrder(GameData& data);

// The ranking's alias mark: the noble's kingdom name is unlike the name the
// board knows him by.
bool playsUnderAlias(const Player& noble);

// The R command: the "ROYAL PECKING ORDER", the monarch at its head.
void showRankings(RunState& rs);

// The days the `i`th reign of the roll of rulers lasted: to the next
// coronation, and for the last one to `today` (0 for a ruler crowned today).
int reignLength(std::span<const MonarchRecord> roll, std::size_t i, std::string_view today);

// The L command: every coronation on the roll of rulers with the length of
// its reign, the last reign counted to today.
void showRulers(RunState& rs);

// The sysop's bulletins, written at every departure in the working
// directory: bm2stats.ans in colour and bm2stats.txt plain, the monarch and
// the nine richest after. Each replaces its old file in one step; a file
// that cannot be written is logged and left as it was.
void writeBulletins(RunState& rs);

// The bulletins' bytes (CR LF line ends), for writeBulletins and its tests:
// the kingdom's alone, so that they can be written with no call under way.
struct Bulletins {
  std::string ansi;
  std::string plain;
};
Bulletins composeBulletins(GameData& data);

// Writes the bulletins into `home`, each replacing its old file in one step;
// the names of those that could not be written, each left as it was.
std::vector<std::string> writeBulletinFiles(FileLayer& files, const std::filesystem::path& home,
                                            const Bulletins& bulletins);

}  // namespace bm2
