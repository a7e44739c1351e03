#pragma once

#include "state/run_state.h"

namespace bm2 {

// The options screen of both menus: the player turns expert mode, the
// 40-column line and ANSI colour on or off until he chooses Q. The flags
// change in his record in memory and are saved at the departure; ANSI takes
// effect at once, the line length only from the next visit.
void personalOptions(RunState& rs);

}  // namespace bm2
