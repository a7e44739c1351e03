#pragma once

#include "state/run_state.h"

namespace bm2 {

// The S command: one knight rides a square away by the compass and reports
// what lies there and who is near it, for a move; a city's guards flay him
// and the report costs two moves; a scout sent over the map's edge is lost,
// with a move. + sends nobody.
void scoutingReport(RunState& rs);

}  // namespace bm2
