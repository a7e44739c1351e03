/*
 * Picks the richest noble other than the current player and hands him the crown, or refuses and
 * changes nothing when the search comes back empty.
 */
#include "camelot/abdication.h"

#include "camelot/rankings.h"
#include "crown/succession.h"
#include "door/terminal.h"

namespace bm2 {

std::optional<std::size_t> heirToTheThrone(GameData& data) {
  // The current player is ranked through his own object, so he must be skipped before the
  // subtraction, which gives a table index only for pointers into the players table.
  for (const WealthRank& rank : rankByWealth(data))
    if (rank.player != &data.player) return static_cast<std::size_t>(rank.player - data.players.data());
  return std::nullopt;
}

void abdicateTheThrone(RunState& rs) {
  write(rs, "\n");
  const std::optional<std::size_t> successor = heirToTheThrone(rs);
  if (!successor) {
    write(rs, "There is no noble in all the kingdom to take up thy crown, Your Majesty.\n");
    write(rs, "Thou must reign on.\n");
    pressAKey(rs);
    return;
  }
  write(rs, "Please be patient while the government is thrown into turmoil.\n");
  crownNewRuler(rs, Abdicated{*successor});
}

}  // namespace bm2
