#pragma once

#include "state/run_state.h"

namespace bm2 {

// The monarch, who is the current player, gives up the crown to the richest
// other noble of the wealth ranking. With no other noble on the roll the
// abdication is refused and nothing changes.
void abdicateTheThrone(RunState& rs);

}  // namespace bm2
