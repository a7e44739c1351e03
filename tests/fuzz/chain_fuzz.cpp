// CHAIN.TXT as any BBS may write it: the caller's name and the log come out
// as texts on one line, the name in its room and the log's path whole.

#include <algorithm>
#include <string>

#include "door/dropfile.h"
#include "fuzz/fuzz_rig.h"

using namespace bm2;

BM2_FUZZ_HARNESS(chain) {
  fuzz::ShowRig show;
  const std::string logBefore = show.rig.rs.logFileName;
  readChain(show.rig.rs, fuzz::asText(input));
  fuzz::requireOneLine(show.rig.rs.callerName, kCallerNameRoom, "the caller's name");
  // The log the door had, when the file is too short to name one; else lines
  // 17 and 19 and the one separator between them, or "NULL".
  if (show.rig.rs.logFileName != logBefore)
    fuzz::requireOneLine(show.rig.rs.logFileName, std::max<std::size_t>(input.size() + 1, 4), "the log's name");
}
