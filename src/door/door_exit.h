#pragma once

namespace bm2 {

// Thrown to end the run: it unwinds every dialogue back to the entry point,
// which returns `code` to the BBS. Nothing else may end the program.
struct DoorExit {
  int code = 0;
};

}  // namespace bm2
