#pragma once

#include "state/game_data.h"
#include "state/run_state.h"

namespace bm2 {

// The title words from the roll: the current player's own ("Lord", "Queen"...)
// and the monarch's, with the monarch's titled name.
void setTitles(RunState& rs);

}  // namespace bm2
