/*
 * Picks a successor by walking the wealth ranking, then leaves the change of ruler itself to
 * crownNewRuler.
 */
#include "camelot/abdication.h"

#include "camelot/rankings.h"
#include "crown/succession.h"
#include "door/terminal.h"

namespace bm2 {

void abdicateTheThrone(RunState& rs) {
  write(rs, "\n");
  // The successor is the richest noble who is not the one abdicating.
  const Player* successor = nullptr;
  for (const WealthRank& rank : rankByWealth(rs)) {
    if (rank.player == &rs.player) continue;
    successor = rank.player;
    break;
  }
  if (successor == nullptr) {
    write(rs, "There is no noble in all the kingdom to take up thy crown, Your Majesty.\n");
    write(rs, "Thou must reign on.\n");
    pressAKey(rs);
    return;
  }
  write(rs, "Please be patient while the government is thrown into turmoil.\n");
  // Subtracting the roll's start turns the pointer into an index, so the ranking must point into
  // rs.players itself; the third player gives 2.
  const auto entry = static_cast<std::size_t>(successor - rs.players.data());
  crownNewRuler(rs, Abdicated{entry});
}

}  // namespace bm2
