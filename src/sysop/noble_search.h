#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "state/player.h"

namespace bm2 {

// Whom a sysop means by a name typed on the command line, among the nobles
// of the roll in file order.
struct NobleSearch {
  std::optional<std::size_t> found;  // into the nobles searched
  std::string refusal;               // when none is found: why, and the closest names, one line
};

// The noble a sysop means by `name`, in any case: his BBS name or his
// kingdom name as it stands, then that name with his title ("Lady
// Guinevere"), then any whole words of his names ("Isolde" for "Isolde
// Fenn"). A name as it stands is taken before a titled one, since a noble
// may be called "Lady Jane" without being a Lady; at each step the last
// record on the roll wins, as the game takes a caller's own record. Whole
// words that fit several nobles find none of them, and say whom they fit;
// a name that fits nobody is answered with the closest names on the roll.
NobleSearch findNoble(std::span<const Player* const> nobles, std::string_view name);

}  // namespace bm2
