#pragma once

#include <vector>

#include "state/game_data.h"

namespace bm2 {

// The cities credited to `noble`, a record of `data`'s roll, as the rankings
// and the sysop's roll count them: every city but Camelot (the crown's seat,
// no one's fief) whose owner is his titled name, a title and a name of at
// least three letters, unless a noble before him on the roll (in the users
// file's order) bears the same titled name and so holds it first. In the
// realm's order.
std::vector<const County*> fiefsOf(const GameData& data, const Player& noble);

}  // namespace bm2
