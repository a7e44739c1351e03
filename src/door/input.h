#pragma once

#include <string>
#include <string_view>

#include "state/run_state.h"

namespace bm2 {

constexpr int kEnter = '\r';

// One key without echo. In remote play the wait is watched: bells after two
// minutes without a key, the exit path after three, and a lost carrier ends
// the run the same way. An escape sequence from the caller's terminal (an
// arrow or function key: ESC [ ... final, ESC O x) is one key, ESC.
int getKey(RunState& rs);
// One key, echoed unless it is Enter or an escape sequence.
int getKeyEcho(RunState& rs);
// The lower-case form of the first key whose lower case is in `allowed`;
// Enter gives `defaultKey` when one is given (0 for none). Echoed, then a new
// line.
char getHotKey(RunState& rs, std::string_view allowed, char defaultKey = 0);
// A line of at most `most` printable characters, with echo and backspace
// (8 or 127); other keys are ignored, and one past `most` rings the bell.
// On a narrow screen the echo wraps before the caller's last column.
std::string readLine(RunState& rs, std::size_t most);
// True when the caller's carrier is gone and stays gone for two seconds.
bool carrierLost(RunState& rs);
// Takes the exit path, with a line in the sysop's log, when the caller has
// hung up (carrierLost); returns while he is there.
void leaveIfHungUp(RunState& rs);
// Ends the visit when the time allowed is spent; warns in the last five minutes.
void checkTime(RunState& rs);
// One look of the inactivity watchdog within a key wait that began at `start`
// (whole seconds); returns the new time of the last bell.
double inactivityWatchdog(RunState& rs, int start, double lastBell);

}  // namespace bm2
