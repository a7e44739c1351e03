#pragma once

#include "state/run_state.h"

namespace bm2 {

// The questing menu's look for hired thugs, before the menu is drawn: when
// a contract against a subject is pending and his moves used are one of its
// two attempts, the highwaymen (in the open country) or the cutpurse (in a
// city other than Camelot) strike. A victim out of reach at the first
// attempt is waited for; out of reach at the second, the thugs give up and
// tell the hirer. Every outcome reaches the hirer by pigeon.
void checkForAmbush(RunState& rs);

}  // namespace bm2
