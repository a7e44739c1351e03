#pragma once

#include "state/run_state.h"

namespace bm2 {

// The questing menu's F on a plain where a rival was met: the gauntlet is
// flung at the first noble of the roll camped on this square (never the
// monarch). The challenger wagers his whole purse and every potion, the
// rival matches it in gold or potions (or offers all he has), and the best
// of three jousts or armed combats takes both stakes; the rival learns the
// outcome by letter. Nothing leaves either noble's purse until the duel is
// decided, so a visit cut short mid-duel loses no one his stake.
void duelOnThePlain(RunState& rs);

}  // namespace bm2
