#pragma once

#include <string_view>

#include "state/game_data.h"
#include "state/run_state.h"
#include "text/random.h"

namespace bm2 {

// The once-a-day turnover of the whole kingdom, run by the first arrival of a
// new calendar day: every other player's daily counters, the royal guard's
// unpaid days, every city's income and upkeep, the dragon's turn, and the
// monarch's date, set to `today`. Returns the square the dragon lies on.
Location turnTheDay(GameData& data, Random& rng, std::string_view today);

// The turnover at the caller's arrival; the run follows the dragon.
void newDay(RunState& rs);

// Finds the square the dragon lies on (guards -100), for a day without turnover.
void findTheDragon(RunState& rs);

}  // namespace bm2
