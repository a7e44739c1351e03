#pragma once

#include "door/run_state.h"

namespace bm2 {

// The departure's own work: the farewell, the saving of the kingdom and the
// players, and a cleared screen. `exitPath` runs it once and then ends the run.
void depart(RunState& rs);

}  // namespace bm2
