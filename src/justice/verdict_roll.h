#pragma once

#include "state/run_state.h"

namespace bm2 {

// Camelot's C: the roll of recently closed cases, one screen each, for every
// noble; then cases whose voting day lies twelve or more days from today
// leave the roll (which is deleted when none is left).
void showVerdictRoll(RunState& rs);

}  // namespace bm2
