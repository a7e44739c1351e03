#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "state/run_state.h"

namespace bm2 {

// The thug contracts a noble meets at his arrival: the first contract in
// bm2/thugs.bml whose target is his name (in any case) becomes the run's
// current contract, pending, with the flag of its kind set; without one
// both contract flags are clear. A missing file holds no contracts.
void findThugContract(RunState& rs);

// The contracts bm2/thugs.bml keeps after the departure: the one that did
// its work this visit is dropped, and so is every contract more than 30
// days old. A contract whose thugs gave up stays, to be tried again on the
// next visit. Nothing when there is no file to rewrite (or it cannot be
// read, which is logged).
std::optional<std::vector<std::uint8_t>> standingContracts(RunState& rs);

}  // namespace bm2
