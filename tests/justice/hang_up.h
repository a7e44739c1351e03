#pragma once

#include <functional>
#include <string>

#include "entry/entry.h"
#include "justice/court_rig.h"

namespace bm2::testing {

// One call on the line: the caller types the first `typed` of `keys`, one a
// second, and hangs up before the next (all of them and no hang-up when
// `typed` covers them). True when the pass ran to its end.
inline bool callOnTheLine(CourtRig& rig, const std::string& keys, std::size_t typed,
                          const std::function<void()>& pass) {
  rig.rs.leaving = false;
  rig.rs.lineAbandoned = false;
  double at = rig.clock.time;
  rig.line->setCarrier(at, true);
  for (std::size_t i = 0; i < typed && i < keys.size(); ++i) rig.line->type(at += 1, std::string(1, keys[i]));
  if (typed < keys.size()) rig.line->setCarrier(at + 0.5, false);
  return !playTheCall(rig.rs, pass);
}

}  // namespace bm2::testing
