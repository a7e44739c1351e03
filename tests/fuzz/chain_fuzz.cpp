// CHAIN.TXT as any BBS may write it: the caller's name and the log come out
// as texts that fit their room on one line.

#include "door/dropfile.h"
#include "fuzz/fuzz_rig.h"

using namespace bm2;

BM2_FUZZ_HARNESS(chain) {
  fuzz::ShowRig show;
  readChain(show.rig.rs, fuzz::asText(input));
  fuzz::requireOneLine(show.rig.rs.callerName, kCallerNameRoom, "the caller's name");
  fuzz::requireOneLine(show.rig.rs.logFileName, kLogNameRoom, "the log's name");
}
