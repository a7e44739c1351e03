#pragma once

#include <cstddef>

#include "state/run_state.h"

namespace bm2 {

// The end of every march and potion journey: the move is counted (unless
// `remain`, the player stayed put), the square goes on his map, and what it
// holds plays out: the dragon, a city's visit, knights waiting to be
// employed, the terrain's event and the knights it costs, and a rival
// standing there. `rs.player.location` already holds the square.
void arriveOnSquare(RunState& rs, bool remain);

// The rival at `rivalIndex` of the players table stands on the player's
// square: on a plain his banner is seen (and the gauntlet may be flung);
// anywhere else the two fight. Also called by the hunt.
void meetRival(RunState& rs, std::size_t rivalIndex);

// Once a visit, to a noble threatened by hired thugs: the old man's word of
// where the wizard waits.
void meetTheOldMan(RunState& rs);

}  // namespace bm2
