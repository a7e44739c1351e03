#pragma once

#include <filesystem>
#include <istream>
#include <ostream>

#include "platform/clock.h"

namespace bm2 {

// Where a reset on `today` keeps the game it replaces: bm2-YYYY-MM-DD beside
// `dir`/bm2, or bm2-YYYY-MM-DD-2, -3 and so on when that is taken.
std::filesystem::path keptGameFolder(const std::filesystem::path& dir, const CalendarDate& today);

// brandmere-sysop reset DIR [--data SRC] [--yes]: a new game in the kingdom
// in `dir`/bm2 on its installed texts (see resetKingdom). Unless `confirmed`,
// says what will go and asks on `in` first; anything but yes changes
// nothing. The old game is kept in keptGameFolder, and the bulletins beside
// bm2/ are written anew for the new game, so that they no longer show the
// old one's top ten. Returns 0 when the new game has begun, 1 otherwise.
int resetGame(const std::filesystem::path& dir, const std::filesystem::path& dataDir, bool confirmed,
              std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace bm2
