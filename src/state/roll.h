#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "state/run_state.h"

namespace bm2 {

// The users file as the departure writes it: the table in order, then the
// current player.
std::vector<std::uint8_t> usersFileBytes(const RunState& rs);

// The record that bears the crown: the current player or an entry of the table.
Player& monarchRecord(RunState& rs);

// Everyone on the roll, the current player included.
std::size_t playerCount(const RunState& rs);

// The title words from the roll: the current player's own ("Lord", "Queen"...)
// and the monarch's, with the monarch's titled name.
void setTitles(RunState& rs);

}  // namespace bm2
