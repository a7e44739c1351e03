#pragma once

#include <cstdint>

#include "state/run_state.h"

namespace bm2 {

// A city owned by anyone at all: its owner's name has two letters or more.
bool isOwned(const City& city);

// The visit to the city the player stands in (any city but Camelot), on
// arrival or at the start of a day spent there: what it is, who holds it and
// with how many knights. Its owner empties the coffers into his purse. The
// monarch takes his tribute once a day, a quarter of the coffers or, when
// they are empty, of the guard (a tenth of a large one), and the owner is
// told by letter; a city with neither gold nor guard costs the monarch a
// quarter of his purse instead. A captain ordered to refuse pays nothing.
// Ends with the pause.
void visitCity(RunState& rs);

// What the hunt for a noble in hiding costs, in gold and in moves.
inline constexpr std::int32_t kHuntPrice = 100;
inline constexpr int kHuntMoves = 5;

// The H command: for 100 gold and 5 moves the player's men search the city
// for a noble in hiding; each one there is found in turn on an even chance,
// and the first found must fight. Anything but Y costs nothing.
void huntForNoble(RunState& rs);

// The conqueror's choice over a taken city's leaders, its daily yield
// `taxRate` shown for what each choice brings: true when they are spared.
bool decideLeadersFate(RunState& rs, std::int16_t taxRate);

}  // namespace bm2
