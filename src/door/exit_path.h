#pragma once

#include "door/run_state.h"

namespace bm2 {

// Ends the run without saving: the line goes back to the BBS with the call
// kept, and the program returns `code` (1 only when the port failed to open).
[[noreturn]] void terminate(RunState& rs, int code = 0);

// The not-operational notice, then terminate. Callers log what failed first.
[[noreturn]] void fatalStop(RunState& rs);

// The departure: the kingdom is saved (unless the run may not save) and the
// caller returned to the BBS. Taken by the quit commands, the time limit,
// a lost carrier, inactivity and a stalled line.
[[noreturn]] void exitPath(RunState& rs);

// The line would not take output in time: it is given up for lost, so that
// the departure saves without waiting on it, and (unless the departure is
// already under way) the exit path is taken.
void lineStalled(RunState& rs);

}  // namespace bm2
