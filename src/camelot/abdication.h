#pragma once

#include <cstddef>
#include <optional>

#include "state/game_data.h"
#include "state/run_state.h"

namespace bm2 {

// Who takes the crown when the current player gives it up: the richest other
// noble of the wealth ranking, as his players-table entry; nothing when the
// roll holds nobody else.
std::optional<std::size_t> heirToTheThrone(GameData& data);

// The monarch, who is the current player, gives up the crown to the heir.
// With no other noble on the roll the abdication is refused and nothing
// changes.
void abdicateTheThrone(RunState& rs);

}  // namespace bm2
