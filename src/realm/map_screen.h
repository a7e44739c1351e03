#pragma once

#include <array>
#include <string>

#include "state/run_state.h"
#include "state/location.h"

namespace bm2 {

// One row of the player's map: "|", then for each column A to Z its cell and
// a "|" (53 characters). A cell is blank for a square he does not know, "@"
// for a known city he holds, "C" for any other known city, and the terrain's
// capital letter for other known squares. The dragon is never drawn.
using MapGrid = std::array<std::string, kRows>;
MapGrid mapGrid(const RunState& rs);

// The M command of both menus: the known map in the player's screen width
// (40-column callers see it in two halves), Camelot and his own square
// picked out on the wide map, and where the dragon lies.
void mapScreen(RunState& rs);

}  // namespace bm2
