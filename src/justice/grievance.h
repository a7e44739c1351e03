#pragma once

#include "state/run_state.h"

namespace bm2 {

// Camelot's G for a subject: an audience at court to accuse another Lord or
// Lady in four lines, which go on the docket for the monarch's next court.
// Refused while three cases wait or while the player's own accusation does;
// an unknown name has the accuser thrown out; EXIT on a line withdraws. A
// noble who accuses himself loses his purse to the crown and the rest of the
// day, and the visit ends. A docket that cannot be read or written is the
// fatal stop.
void fileGrievance(RunState& rs);

}  // namespace bm2
