#pragma once

#include <filesystem>
#include <vector>

#include "sysop/source_problem.h"

namespace bm2 {

// Checks an installed kingdom: the game's files in `dir`/bm2, as the game
// will read them. Every file the game opens must be there (bm2note.bml only
// if the sysop has written one); every text section the game asks for must
// be found by its key and be whole; screen, help and joust files must fit
// the game's reads; the riddles, the counties and the users files must load
// and make sense together. Returns every problem found, none for a sound
// kingdom.
std::vector<SourceProblem> checkKingdom(const std::filesystem::path& dir);

}  // namespace bm2
