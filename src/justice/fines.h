#pragma once

#include "state/run_state.h"

namespace bm2 {

// Camelot's F. A subject is asked about each of his fines in turn and pays
// what he will from his purse into the monarch's vault; each payment reaches
// the penalty list before anything else is asked, so a caller lost at any
// question has paid each coin once. Offering more than the purse holds, or
// less than nothing, is cheating: the visit to the clerk ends there and
// every other record stays as it was. The monarch sees instead the list of
// monies owed to the crown.
void payFines(RunState& rs);

}  // namespace bm2
