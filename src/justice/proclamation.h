#pragma once

#include "state/run_state.h"

namespace bm2 {

// The town crier's HEAR YE, read to a subject the first time in a visit he
// stands in Camelot: every case on the docket in turn. A case the monarch has
// not taken up for more than a week is dropped to the roll of verdicts with a
// letter to the accuser; the accused may plead his defence, which sets the
// vote for the morrow; on the voting day every other noble casts a vote. Each
// change reaches the docket before the next pause, so a caller lost at any
// pause loses nothing done and has nothing done twice on the next call.
void proclaimTheDocket(RunState& rs);

}  // namespace bm2
