#pragma once

#include <optional>
#include <vector>

#include "state/run_state.h"
#include "justice/court_records.h"
#include "messages/message.h"

namespace bm2 {

// Everything one decision of the court changes on disk: the docket as it is
// to stand, the verdicts and penalties it adds, the penalty list it leaves
// (a payment), and the letters it sends.
struct CourtChange {
  std::optional<std::vector<DocketRecord>> docket;
  std::vector<JudgmentRecord> judgments;
  std::vector<PenaltyRecord> penalties;
  std::optional<std::vector<PenaltyRecord>> penaltyList;
  std::vector<Message> letters;
};

// Makes the change as one, through the kingdom's journal: after a crash at
// any instant either all of it is on disk or none of it, so a case never
// leaves the docket without its verdict, nor is judged, fined or written to
// twice. False, with every file as it was and the failure on the screen and
// in the sysop log, when it cannot be made: "Failed to open" and the name
// of a court file that cannot be read, or a line saying nothing was written.
bool commitCourtChange(RunState& rs, const CourtChange& change);

}  // namespace bm2
