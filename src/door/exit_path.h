#pragma once

#include "state/run_state.h"

namespace bm2 {

// Ends the run without saving: the line goes back to the BBS with the call
// kept, and the program returns `code` (1 only when the port failed to open).
[[noreturn]] void terminate(RunState& rs, int code = 0);

// The not-operational notice, then terminate. Callers log what failed first.
[[noreturn]] void fatalStop(RunState& rs);

// The exit path, taken by the quit commands, the time limit, a lost carrier,
// inactivity and a stalled line: the dialogue is ended by unwinding, and the
// entry point then runs the departure, which saves the kingdom (unless the
// run may not save) and returns the caller to the BBS. Taken again while the
// departure runs, it ends the run at once.
[[noreturn]] void exitPath(RunState& rs);

// The line would not take output in time: it is given up for lost, so that
// the departure saves without waiting on it, and (unless the departure is
// already under way) the exit path is taken.
void lineStalled(RunState& rs);

}  // namespace bm2
