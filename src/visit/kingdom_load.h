#pragma once

#include "state/run_state.h"

namespace bm2 {

// Loads the realm from bm2/counties.bml at start-up, after the "Prithee" line,
// and draws this run's wizard's square. A missing or broken file is logged
// and ends the run by the fatal stop.
void loadKingdom(RunState& rs);

// A square for the wizard to hide on this run: anywhere but Camelot.
Location drawWizardSquare(Random& rng);

}  // namespace bm2
