#pragma once

#include "door/run_state.h"

namespace bm2 {

// The thug contracts a noble meets at his arrival: the first contract in
// bm2/thugs.bml whose target is his name (in any case) becomes the run's
// current contract, pending, with the flag of its kind set; without one
// both contract flags are clear. A missing file holds no contracts.
void findThugContract(RunState& rs);

// The departure's rewrite of bm2/thugs.bml: the contract that did its work
// this visit is dropped, and so is every contract more than 30 days old. A
// contract whose thugs gave up stays, to be tried again on the next visit.
// A file that cannot be rewritten keeps every contract it held.
void pruneThugContracts(RunState& rs);

}  // namespace bm2
