#pragma once

#include "state/run_state.h"

namespace bm2 {

// The arrival's status report and Camelot's S: the monarch's report for the
// crown, the subject's for everyone else.
void statusReport(RunState& rs);

// A subject's standing: the sentences read from the penalty list (once a
// run), his army and fiefs with the sweep of the kingdom's cities, the day's
// stipend of 200 gold against 10 a knight (once a day, knights walking out
// when the gold runs short), the dragon, where he stands, and the start of
// his day. A city square he stands on opens its visit.
void subjectStatus(RunState& rs);

// The crown's standing: the royal guard's and retinue's wages, 10 gold a
// knight for each day unpaid (knights walking out when the gold runs short,
// twenty guards always staying), and the offer to abdicate.
void monarchStatus(RunState& rs);

}  // namespace bm2
