#pragma once

#include <string>
#include <vector>

#include "door/run_state.h"

namespace bm2 {

// One call, from the drop file to the caller's return to the BBS. `args` are
// the program's arguments after its name. Returns the exit code for the BBS.
int runDoor(RunState& rs, const std::vector<std::string>& args);

// Start-up up to the main loop: the log, the dice, the drop file, the line,
// today, the kingdom and the arrival.
void startUp(RunState& rs, const std::vector<std::string>& args);

// The main loop: the Camelot menu or the questing menu, over and over, until
// the run ends through the exit path or terminate.
[[noreturn]] void mainLoop(RunState& rs);

}  // namespace bm2
