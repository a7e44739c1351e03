#pragma once

namespace bm2 {

// Thrown to end the run: it unwinds every dialogue back to the entry point,
// which returns `code` to the BBS. Nothing else may end the program.
// `departing` says the caller has quit or is gone with the game still to be
// saved: the entry runs the departure once the dialogue has unwound.
struct DoorExit {
  int code = 0;
  bool departing = false;
};

}  // namespace bm2
