#pragma once

#include "state/run_state.h"

namespace bm2 {

// The G command, and what follows a capture or a coronation. The monarch,
// in Camelot only, chooses how many knights guard the palace (elsewhere
// nothing happens); an owner standing in his city chooses its guard, the
// rest riding on with him, and tells the captain whether to pay the
// monarch tribute or to refuse it. Every other order clears the refusal.
// A number that asks for more knights than are there, a negative one, or
// one that no count could hold is refused and asked again.
void guardOrders(RunState& rs);

}  // namespace bm2
