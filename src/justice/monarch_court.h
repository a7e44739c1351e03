#pragma once

#include "state/run_state.h"

namespace bm2 {

// True when the docket holds anything, as the monarch's court requires.
bool docketWaits(RunState& rs);

// The monarch's court, held at the monarch's arrival while cases wait: each
// case on the docket in turn. A new case is dismissed, dismissed with 500
// gold of court costs on the accuser, or prosecuted with the monarch's
// statement; a prosecuted case waits for the defence (forfeit after a week)
// and the peers' vote, and once the voting day is past the votes give the
// verdict and, when guilty, the monarch passes one of five sentences. A case
// leaves the docket only once its verdict is on the roll, and every case's
// changes reach the files before the next pause, so a hang-up never has a
// case judged twice or a sentence lost.
void holdCourt(RunState& rs);

}  // namespace bm2
