#pragma once

#include <string_view>

#include "state/run_state.h"

namespace bm2 {

// A battle of the current player, on the square where he stands, against
// the noble of the titled name `defenderName` (his retinue, or the guard of
// his city, or Camelot's royal guard). Bout by bout the attacker risks
// knights and may run from the second bout on; three refusals to risk any
// and his knights desert to the foe. A win over the monarch's forces
// overthrows the monarch; a rival beaten on his own square is ransomed of
// his gold and potions and sent to Camelot; a city of the defender's is
// taken with half its coffers. A beaten attacker without knights is robbed
// and whisked to Camelot, one with knights left flees. A name that is no
// noble's (a city of the dragon's) is beaten without a bout. True when the
// attacker won.
bool fightBattle(RunState& rs, std::string_view defenderName);

// The C command in a city the player does not own: a battle against its
// owner, or against the peasants for a city that nobody holds (or that is
// held in the monarch's name), who drive off too small a band. The new owner
// chooses the leaders' fate and sets the guard. Costs one move, won or lost.
void captureFief(RunState& rs);

}  // namespace bm2
