#pragma once

#include <filesystem>

#include "platform/clock.h"
#include "platform/file_layer.h"
#include "state/run_state.h"

namespace bm2 {

// The file in bm2/ that a run holds while it plays; the sysop's tool holds it
// too while it installs.
inline constexpr const char* kInUseFile = "inuse.lck";

// One noble at a time: a board with many lines may start the door for two
// callers at once, and the second would undo the first one's day when both
// saved. The kingdom is held for the whole run; a caller who finds it held
// is told so and returned to the BBS with nothing read and nothing saved.
void holdTheKingdom(RunState& rs);

// For a program that works on the kingdom without a caller (the sysop's
// publisher): holds `bm2Dir`'s kingdom as a run does, waiting up to
// `seconds` for a caller's run to let go of it, since a departure that has
// just saved lets go a moment later. False when it is still held then.
bool holdTheKingdomWaiting(FileLayer& files, Clock& clock, const std::filesystem::path& bm2Dir, double seconds);

// Run by the holder before anything is read: a save that a crash cut short
// is finished, or dropped when it had not yet taken effect, and the log says
// which. A save that can be neither (the disk refuses) ends the run by the
// fatal stop, since playing on would save a kingdom half old and half new.
void recoverInterruptedSave(RunState& rs);

}  // namespace bm2
