#include "realm/scouting.h"

namespace bm2 {

void scoutingReport(RunState&) {}

}  // namespace bm2
