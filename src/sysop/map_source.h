#pragma once

#include <string_view>
#include <vector>

#include "state/kingdom.h"
#include "sysop/source_problem.h"

namespace bm2 {

// The sysop's map of the realm, kingdom.map: one line per square, A0 to Z9
// in index order, fields separated by '|' with blanks around them allowed:
//   SQ | T | GUARDS | NAME
//   SQ | c | GUARDS | NAME | OWNER | RATE | COFFERS | FLAGS
// T is the terrain letter (c d s f p m); only a city (c) carries the four
// city fields, and it must carry them all. OWNER is a titled name, empty for
// a city nobody holds; FLAGS is decimal or 0x hex. Blank lines and lines
// starting with '#' are comments.
struct MapSource {
  Kingdom kingdom;  // sound only when there are no problems
  std::vector<SourceProblem> problems;
};

// Reads kingdom.map's text. Every faulty line is reported with its number;
// a line out of order is reported once and the squares after it are
// expected to follow the square it named, so one missing line is one
// problem. The dragon's hoard starts at 0.
MapSource parseKingdomMap(std::string_view text, std::string_view fileName = "kingdom.map");

}  // namespace bm2
