#pragma once

namespace bm2 {

// Hang-up and termination from the host, and a broken pipe that must never
// kill the door. A caught signal only raises a flag and wakes any wait; the
// line then reports its carrier lost and the run leaves by the exit path.
void installStopSignals();
// True once SIGHUP, SIGTERM or SIGINT has arrived.
bool stopRequested();
// The descriptor that becomes readable when a stop signal arrives.
int stopWakeDescriptor();
// Empties the wake descriptor after a wait it cut short (the flag stays);
// true when a stop had woken it.
bool drainStopWake();

}  // namespace bm2
