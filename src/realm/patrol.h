#pragma once

#include "state/run_state.h"

namespace bm2 {

// The monarch's + command on a forest or mountain square: a hundred knights
// of his retinue become a royal patrol (the square's guards -1) that keeps
// the square free of bandits for the rest of the reign. N leaves everything
// as it was; too few knights are refused.
void patrolDecree(RunState& rs);

}  // namespace bm2
