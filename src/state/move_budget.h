#pragma once

#include "state/player.h"

namespace bm2 {

// Moves a day in the realm: the monarch rides 30, a subject 20.
inline constexpr int kSubjectMoves = 20;
inline constexpr int kMonarchMoves = 30;
inline int moveBudget(const Player& player) { return isMonarch(player) ? kMonarchMoves : kSubjectMoves; }

// A subject may face the dragon only while he has two moves left.
inline constexpr int kLastMoveForTheDragon = kSubjectMoves - 1;

// The moves still to spend today; 0 when the day's are used up or overspent
// (a noble captured in battle can stand past his budget).
inline int movesLeft(const Player& player) {
  const int left = moveBudget(player) - player.movesUsed;
  return left > 0 ? left : 0;
}

// A count of moves used that has run past the day's budget comes back to it
// (a swamp's second move, a city's scouting).
inline void keepWithinBudget(Player& player) {
  if (player.movesUsed > moveBudget(player)) player.movesUsed = static_cast<std::uint16_t>(moveBudget(player));
}

}  // namespace bm2
