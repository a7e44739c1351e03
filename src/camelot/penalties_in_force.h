#pragma once

#include "state/run_state.h"

namespace bm2 {

// The sentences at a subject's first status report of a run: each penalty
// naming him is told and, while in force, sets his banished or confined
// flag; expired penalties, whoever they name, leave bm2/penaltys.bml. The
// list is rewritten in one step before anything is told, so a visit cut
// short while the notices are read loses no penalty and purges none twice.
// True when a banishment from the game names him and is still in force.
bool takePenaltiesInForce(RunState& rs);

}  // namespace bm2
