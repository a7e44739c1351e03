#pragma once

#include "state/run_state.h"
#include "justice/court_records.h"

namespace bm2 {

// The court's files, deleted together at every change of ruler.
inline constexpr std::string_view kPardonedFiles[] = {kBookingsFile, kPenaltyFile, kDocketFile,
                                                     kJudgmentFile};

// A new ruler forgives every case, fine and sentence: the court's four files
// are deleted. A file already missing is no failure; one that cannot be
// deleted stays, with a line in the sysop log, and the others still go.
// False when any file stayed.
bool pardon(RunState& rs);

}  // namespace bm2
