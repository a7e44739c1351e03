#pragma once

#include <cstdint>
#include <string_view>

namespace bm2 {

// The word that goes with a count in the game's texts: `one` for exactly 1
// ("1 day", "1 of thy knights was slain"), `many` for any other count,
// 0 among them ("0 potions").
constexpr std::string_view plural(std::int64_t count, std::string_view one, std::string_view many) {
  return count == 1 ? one : many;
}

}  // namespace bm2
