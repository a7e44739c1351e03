#pragma once

#include "door/run_state.h"

namespace bm2 {

// The realm's menu, for a noble outside Camelot (or banished from it, or
// leaving on a quest): one pass, one command.
void questingMenu(RunState& rs);

}  // namespace bm2
