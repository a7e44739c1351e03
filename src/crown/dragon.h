#pragma once

#include "state/run_state.h"

namespace bm2 {

// The dragon's turn at the new day. Its hoard never starts a day below 1000.
// The square bearing its mark (guards -100) is where it lies; should the
// realm's file show several, it keeps the last and the others are cleared.
// With none, a new dragon comes to a random square; otherwise it stays (one
// chance in nine) or steps to a neighbouring square, the map wrapping round
// at its edges, never into Camelot. Landing on a city it takes the city and
// eats its coffers into the hoard; the square it leaves is left with no
// owner and no guards. Returns the square it lies on.
Location moveTheDragon(Kingdom& kingdom, Random& rng);

// The questing menu's K: the current player attacks the dragon on its
// square, with one chance in 100 less half his knights (one in 50 with a
// hundred or more). Beaten, he loses three moves and more than half his
// knights, and with no knight left his purse too. Victorious, he takes the
// hoard, and a subject takes the crown by overthrow.
void fightTheDragon(RunState& rs);

}  // namespace bm2
