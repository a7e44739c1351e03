#pragma once

#include <string_view>

#include "door/run_state.h"

namespace bm2 {

// The battle with a rival met on a square other than a plain, the rival
// named by his titled name. Called by the rival meeting.
void fightRival(RunState& rs, std::string_view rivalTitledName);

}  // namespace bm2
