#pragma once

#include "state/run_state.h"

namespace bm2 {

// Takes the sysop's settings from bm2/settings.txt into the run. Without the
// file the game plays as it always has; a line that cannot be taken, or a
// file that cannot be read, is a line in the sysop log and keeps the usual
// value. The kingdom's PUBLISH folder is where a saving departure publishes
// unless the door's command line named one.
void readSysopSettings(RunState& rs);

}  // namespace bm2
