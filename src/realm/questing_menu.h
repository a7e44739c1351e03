#pragma once

#include <string>

#include "state/run_state.h"

namespace bm2 {

// The realm's menu, for a noble outside Camelot (or banished from it, or
// leaving on a quest): the ambush check, then the player's situation, the
// commands that fit his square and state, one key and its command. A refused
// command or ? shows the menu again; any other command returns to the main
// loop. A lost carrier and a spent time allowance end the visit by the
// departure.
void questingMenu(RunState& rs);

// The keys the questing menu takes in the player's present state, lower
// case, in the order the menu builds them; the one-line command list of
// expert mode is written first when `showExpertLine` is set.
std::string allowedKeys(RunState& rs, bool showExpertLine);

}  // namespace bm2
