// DOOR.SYS as any BBS may write it: the caller's name comes out as a text that
// fits its room on one line, and the log is the kingdom's.

#include "door/dropfile.h"
#include "fuzz/fuzz_rig.h"

using namespace bm2;

BM2_FUZZ_HARNESS(doorsys) {
  fuzz::ShowRig show;
  readDoorSys(show.rig.rs, fuzz::asText(input));
  fuzz::requireOneLine(show.rig.rs.callerName, kCallerNameRoom, "the caller's name");
  fuzz::require(show.rig.rs.logFileName == "sysmsgs.bm2", "the log is not the kingdom's");
}
