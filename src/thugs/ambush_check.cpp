#include "thugs/ambush_check.h"

namespace bm2 {

// The thugs' keeper fills this in: with a contract pending against a subject
// (rs.contractFound) and rs.player.movesUsed equal to one of its attempts,
// the highwaymen's ambush when the highwaymen-contract flag is set, the
// cutpurse's otherwise.
void checkForAmbush(RunState&) {}

}  // namespace bm2
