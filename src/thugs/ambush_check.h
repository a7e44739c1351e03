#pragma once

#include "door/run_state.h"

namespace bm2 {

// Before the questing menu is drawn: thugs hired against a subject strike
// when his moves used reach one of their contract's two chosen moves.
// Called once per call of the questing menu.
void checkForAmbush(RunState& rs);

}  // namespace bm2
