#pragma once

#include "state/run_state.h"

namespace bm2 {

// One visit to the Camelot menu: the headings, perhaps the beggar, the menu
// (a screen file, or one line in expert mode), one command key and its
// command. ? turns expert mode over and shows the menu again at once; every
// other command returns to the main loop when done. A lost carrier, before
// or after the command, and a spent time allowance end the visit by the
// departure.
void camelotMenu(RunState& rs);

}  // namespace bm2
