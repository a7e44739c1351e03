#pragma once

#include "state/run_state.h"

namespace bm2 {

// The taxman at the gate, met by a subject leaving Camelot by Q: he counts
// the vault at half, the purse, the knights at 10 gold and (when they are
// found) the potions at 25, adds a like percent for the share of the
// player's fiefs that refuse tribute, and takes the crown's rate of it from
// the vault, the purse, the knights and the potions in that order. Gold and
// potions go to the monarch, knights to the royal guard. No count ever wraps:
// what cannot be added to a full field stays where it would have gone.
void payTaxman(RunState& rs);

// The monarch's T: the crown's tax rate, 0 to 50 percent, asked until it
// is within bounds.
void setTaxRate(RunState& rs);

// V, for everyone: how much gold to carry in the purse, the rest staying in
// the vault. A negative sum, more than purse and vault hold together, or a
// vault that could not hold the rest, changes nothing.
void visitTheVault(RunState& rs);

}  // namespace bm2
