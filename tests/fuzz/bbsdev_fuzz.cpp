// BBSDEV.DRP as any host may write it: read strictly, it is either refused
// whole, with a reason and the run untouched, or read with the caller's name
// fitting its room on one line, the kingdom's log, a time allowed of no
// less than nothing, a screen of some size, and a line of the caller's the
// opener knows: stdio, a descriptor or a device.

#include "door/dropfile.h"
#include "fuzz/fuzz_rig.h"
#include "text/character_set.h"

using namespace bm2;

BM2_FUZZ_HARNESS(bbsdev) {
  fuzz::ShowRig show;
  RunState& rs = show.rig.rs;
  const std::string problem = readBbsdev(rs, fuzz::asText(input));
  if (!problem.empty()) {
    fuzz::require(problem.find('\n') == std::string::npos, "a refusal of more than one line");
    fuzz::require(rs.callerName.empty() && !rs.remote && rs.logFileName == "door.log" && !rs.characterSet &&
                      !rs.hostScreen.width,
                  "a refused file changed the run");
    fuzz::require(show.log().empty(), "a refused file wrote to the log");
    return;
  }
  fuzz::require(!firstNonUtf8(fuzz::asText(input)), "a file that is not UTF-8 was read");
  fuzz::requireOneLine(rs.callerName, kCallerNameRoom, "the caller's name");
  fuzz::require(!rs.callerName.empty(), "a caller of no name");
  fuzz::require(rs.logFileName == "sysmsgs.bm2", "the log is not the kingdom's");
  fuzz::require(rs.timeAllowed >= 0, "a time allowed below nothing");
  fuzz::require(rs.hostScreen.width > 0 && rs.hostScreen.height > 0, "a screen of no size");
  if (rs.remote) {
    fuzz::require(rs.handedOverLine.has_value(), "a remote caller on no line");
    const std::string& line = *rs.handedOverLine;
    const bool descriptor =
        line.starts_with("fd:") && line.size() > 3 && line.find_first_not_of("0123456789", 3) == std::string::npos;
    fuzz::require(line == "stdio" || descriptor || line.starts_with('/'), "a line the opener does not know");
  }
}
