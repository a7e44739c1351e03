// The counties file: a realm that loads saves and loads back the same, with
// nothing left to repair; and a file the sysop's check passes loads cleanly.

#include "fuzz/fuzz_target.h"
#include "state/counties_file.h"
#include "sysop/record_check.h"

using namespace bm2;

BM2_FUZZ_HARNESS(counties) {
  const CountiesFileLoad first = decodeCountiesFile(input);
  std::optional<Kingdom> checked;
  const std::vector<SourceProblem> problems = checkCountiesFile(input, checked);
  // This holds one way only: a file with problems may still load, with warnings.
  if (problems.empty()) {
    fuzz::require(first.error == CountiesFileError::kNone && first.warnings.empty(),
                  "the check passed a counties file the game must repair or refuse");
  }
  // A refused file has no realm to save. One loaded with warnings goes on, for its repairs must
  // survive the save.
  if (first.error != CountiesFileError::kNone) return;
  const std::vector<std::uint8_t> saved = encodeCountiesFile(first.kingdom);
  std::size_t cities = 0;
  for (const County& county : first.kingdom.counties) cities += county.city ? 1 : 0;
  // Two cities, for example, make every square's record, two city records and one hoard.
  fuzz::require(saved.size() == kSquareCount * kCountyRecordSize + cities * kCityRecordSize + kHoardSize,
                "a saved realm is not its squares, cities and hoard");
  const CountiesFileLoad again = decodeCountiesFile(saved);
  fuzz::require(again.error == CountiesFileError::kNone, "a saved realm does not load");
  // A warning here would mean that a repair was not written out, or that saving made a new fault.
  fuzz::require(again.warnings.empty(), "a saved realm still needs repair: " + (again.warnings.empty() ? "" : again.warnings[0]));
  fuzz::require(again.kingdom == first.kingdom, "the realm changed on its way through a save");
  // Compares bytes, where the check before it compares decoded realms.
  fuzz::require(encodeCountiesFile(again.kingdom) == saved, "a second save changed the file");
}
