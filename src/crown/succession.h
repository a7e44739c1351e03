#pragma once

#include <cstddef>
#include <variant>

#include "state/run_state.h"

namespace bm2 {

// How the old ruler lost the crown.
// The current player took it, by storming Camelot, by beating the monarch's
// forces anywhere, or by slaying the dragon; the RunState's monarch is the
// one overthrown.
struct Overthrown {};
// The monarch, who is the current player, gave it up; `successor` is the
// players-table entry who takes it (the richest other noble).
struct Abdicated {
  std::size_t successor = 0;
};
using Succession = std::variant<Overthrown, Abdicated>;

// Crowns the new ruler. Both ways move the crown and the monarch's title,
// put the new ruler's name on Camelot, set the crown's tax to 10 percent,
// bring the new ruler's city guards home to the palace and clear his fiefs,
// tell the kingdom by pigeon, add the coronation to the roll of rulers and
// pardon every case at court.
//
// Overthrown: the victory screen; the old ruler, sent to Camelot, keeps
// purse, potions and retinue but loses his vault to the new ruler, whose
// potions also earn him 25 gold each; the old reign's patrols become squares
// of 100 knights waiting for work; the placeholder King Arthur the Impotent
// leaves the roll (every other old ruler gets a letter); the new monarch
// then sets the palace guard. Players-table entries may move, so no caller
// may keep a reference into the table across it.
//
// Abdicated: the old ruler starts again as a noble with 20 knights, 200 gold
// and 100 in the vault, and gains 100 knights for each of his patrols; the
// successor stands in Camelot with a fresh day's moves and jousts; the royal
// guard is 20 and the successor's city guards; the letter, the notice, and
// the notice shown to the old ruler. A successor that names no entry of the
// table changes nothing.
void crownNewRuler(RunState& rs, const Succession& how);

// The overthrow of the RunState's monarch by the current player.
inline void overthrow(RunState& rs) { crownNewRuler(rs, Overthrown{}); }

}  // namespace bm2
