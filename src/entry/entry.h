#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "state/run_state.h"

namespace bm2 {

// One call, from the drop file to the caller's return to the BBS. `args` are
// the program's arguments after its name. Returns the exit code for the BBS.
int runDoor(RunState& rs, const std::vector<std::string>& args);

// Plays one dialogue of the call (the whole call, for runDoor) until the
// call ends. When the dialogue unwinds by the exit path, the departure runs
// here, once, and the exit code is returned; a run ended without it
// (terminate, the fatal stop) returns its code as it is. Nothing when the
// dialogue returns with the call still going.
std::optional<int> playTheCall(RunState& rs, const std::function<void()>& dialogue);

// Start-up up to the main loop: the log, the dice, the drop file, the line,
// today, the kingdom and the arrival.
void startUp(RunState& rs, const std::vector<std::string>& args);

// The main loop: the Camelot menu or the questing menu, over and over, until
// the run ends through the exit path or terminate.
[[noreturn]] void mainLoop(RunState& rs);

}  // namespace bm2
