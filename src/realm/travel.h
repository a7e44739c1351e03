#pragma once

#include "state/run_state.h"

namespace bm2 {

// The T command, and the retreat forced on a beaten attacker who still has
// knights: one step by the compass (or + to stay put), over the map's edge
// into the wilds, then the arrival on the square. With no moves left the
// player is logged off for the day by the departure.
void march(RunState& rs);

// The P command: the player and the knights he chooses drink their potions
// and are carried to any square; knights left behind wait where he stood. A
// heavy purse may spoil the brew and land him somewhere else. "XX", N or Q
// leave with nothing spent. Refused in a city and under a royal patrol.
void potionJourney(RunState& rs);

}  // namespace bm2
