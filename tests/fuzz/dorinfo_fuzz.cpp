// DORINFO1.DEF as any BBS may write it: the caller's name comes out as a
// text that fits its room on one line, and remote play has a port.

#include "door/dropfile.h"
#include "fuzz/fuzz_rig.h"

using namespace bm2;

BM2_FUZZ_HARNESS(dorinfo) {
  fuzz::ShowRig show;
  readDorinfo(show.rig.rs, fuzz::asText(input));
  fuzz::requireOneLine(show.rig.rs.callerName, kCallerNameRoom, "the caller's name");
  fuzz::require(show.rig.rs.remote == (show.rig.rs.port != 0), "remote play without a port, or the reverse");
}
