#pragma once

#include <string_view>

#include "state/run_state.h"

namespace bm2 {

// The back alley of Camelot and of the black market: a band of up to 15
// highwaymen at 75 gold a head, or a cutpurse for 200, hired against another
// noble on two moves of his day. A victim who is no player costs half the
// price, the monarch none; a contract that cannot be written costs nothing.
void hireThugs(RunState& rs);

// Seals a contract against the noble `typed` names (without title, in any
// case) for `highwaymen` thugs, 0 for a cutpurse, whose price is already
// paid: the two attempts and the parting words are asked for and the
// contract is appended to bm2/thugs.bml. True when a contract was made;
// otherwise the refund due has been given back.
bool makeContract(RunState& rs, std::string_view typed, int highwaymen);

}  // namespace bm2
