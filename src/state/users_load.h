#pragma once

#include <cstdint>
#include <vector>

#include "door/run_state.h"

namespace bm2 {

// Reads bm2/users.bml at arrival: the caller's own record becomes the current
// player, the others the players table, and the crowned one the monarch.
// True when the caller was found; false for a newcomer. An unreadable file,
// a roll without a monarch or a roll too long to save whole is logged and
// ends the run by the fatal stop.
bool loadUsers(RunState& rs);

// The users file as the departure writes it: the table in order, then the
// current player.
std::vector<std::uint8_t> usersFileBytes(const RunState& rs);

// The record that bears the crown: the current player or an entry of the table.
Player& monarchRecord(RunState& rs);

// Everyone on the roll, the current player included.
std::size_t playerCount(const RunState& rs);

}  // namespace bm2
