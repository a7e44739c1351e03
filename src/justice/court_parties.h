#pragma once

#include <cstdint>
#include <string_view>

#include "state/run_state.h"

namespace bm2 {

// Today's day number as the court's records keep it (16-bit signed).
std::int16_t courtDay(const RunState& rs);

// The other noble on the roll whose titled name is `titled`, ignoring case
// (as the accused is sought), or nullptr when none bears it.
Player* nobleNamed(RunState& rs, std::string_view titled);
// The same, matching the titled name exactly (as the accuser is sought).
Player* nobleNamedExactly(RunState& rs, std::string_view titled);

}  // namespace bm2
