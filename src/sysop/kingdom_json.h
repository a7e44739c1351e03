#pragma once

#include <string>

#include "sysop/public_kingdom.h"

namespace bm2 {

// The format's version in kingdom.json: raised whenever a field changes
// its meaning or goes away (docs/kingdom.schema.json describes it).
inline constexpr int kKingdomJsonVersion = 1;

// kingdom.json: the public kingdom for other programs (a board's own
// leaderboard, a bot), every text escaped, UTF-8.
std::string kingdomJson(const PublicKingdom& kingdom);

}  // namespace bm2
