#pragma once

#include "door/run_state.h"

namespace bm2 {

// The visit to a city the player has just reached (any city but Camelot):
// its owner, its guard, its coffers and the tribute. Called by the arrival
// on a square.
void visitCity(RunState& rs);

}  // namespace bm2
