#pragma once

#include "state/run_state.h"

namespace bm2 {

// The departure's own work: the farewell, the saving of the kingdom and the
// players, and a cleared screen. The entry point runs it once, after the exit
// path has unwound the dialogue, and then ends the run.
void depart(RunState& rs);

}  // namespace bm2
