#pragma once

#include <array>
#include <string_view>

#include "state/kingdom.h"

namespace bm2 {

// The answers a marcher or a scout may give for a direction; "+" stays put.
inline constexpr std::array<std::string_view, 9> kCompassAnswers = {"N", "NW", "NE", "W", "E", "SW", "SE", "S", "+"};

inline bool isCompassAnswer(std::string_view answer) {
  for (const std::string_view valid : kCompassAnswers)
    if (answer == valid) return true;
  return false;
}

// The word a message uses for a square's terrain, by its code.
inline constexpr std::array<std::string_view, 6> kTerrainWords = {"city",   "desert", "swamp",
                                                                  "forest", "plain",  "mountains"};

inline std::string_view terrainWord(Terrain terrain) { return kTerrainWords[static_cast<std::size_t>(terrain)]; }

}  // namespace bm2
