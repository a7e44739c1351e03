#pragma once

#include "state/run_state.h"

namespace bm2 {

// After a departure that saved the kingdom, when the sysop named a web
// folder (--publish): starts `brandmere-sysop publish` on the kingdom apart
// from the door, so that the caller goes back to the BBS at once; the tool
// waits for the door to let go of the kingdom, and a publish that fails
// says so in the sysop log. A tool that cannot be started is one line in
// the log, and the visit stands saved either way.
void refreshThePages(RunState& rs);

}  // namespace bm2
