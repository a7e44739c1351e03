#include "realm/rival_battle.h"

namespace bm2 {

// The battles' keeper fills this in: the player's knights against the
// rival's, with ransom, retreat or capture for the loser.
void fightRival(RunState&, std::string_view) {}

}  // namespace bm2
