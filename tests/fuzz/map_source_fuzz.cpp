// The sysop's kingdom.map: a map read without problems makes a counties file
// that the game loads as that very realm, with nothing to repair, and whose
// names are plain text for every caller's screen.

#include "fuzz/fuzz_target.h"
#include "state/counties_file.h"
#include "sysop/map_source.h"
#include "sysop/source_text.h"

using namespace bm2;

BM2_FUZZ_HARNESS(map_source) {
  const MapSource map = parseKingdomMap(fuzz::asText(input));
  if (!map.problems.empty()) return;
  for (const County& county : map.kingdom.counties) {
    fuzz::require(isPlainText(county.name) && county.name.size() <= kMaxCountyNameLength, "a square's name unfit to show");
    fuzz::require(county.city.has_value() == (county.terrain == Terrain::kCity), "a city without its City, or the reverse");
    if (county.city) fuzz::require(isPlainText(county.city->owner) && county.city->owner.size() <= kMaxOwnerLength, "an owner unfit to show");
  }
  const CountiesFileLoad load = decodeCountiesFile(encodeCountiesFile(map.kingdom));
  if (map.kingdom.counties[kCamelotIndex].city) {
    fuzz::require(load.error == CountiesFileError::kNone, "a sound map makes a counties file the game refuses");
    fuzz::require(load.warnings.empty(), "a sound map makes a counties file the game must repair");
    fuzz::require(load.kingdom == map.kingdom, "the realm of the map is not the realm the game loads");
  }
}
