/*
 * Fills rs.kingdom from the counties file and then draws the wizard's square for this run. A file
 * that cannot be read or decoded is logged and ends in fatalStop, before the kingdom is replaced.
 */
#include "visit/kingdom_load.h"

#include "door/exit_path.h"
#include "door/sysop_log.h"
#include "door/terminal.h"
#include "state/counties_file.h"

namespace bm2 {

// Column 2 and row 5 give the square C5. Camelot is drawn again, so the wizard never stands there.
Location drawWizardSquare(Random& rng) {
  for (;;) {
    const int column = rng.random(kColumns);
    const int row = rng.random(kRows);
    const Location square{static_cast<char>('A' + column), static_cast<char>('0' + row)};
    if (square != kCamelot) return square;
  }
}

void loadKingdom(RunState& rs) {
  setColour(rs, 9);
  writeCentred(rs, "Prithee be patient as thy arrival is announced.");
  write(rs, "\n");
  setColour(rs, 15);

  const std::optional<std::vector<std::uint8_t>> bytes = rs.files->read(rs.dataPath("counties.bml"));
  if (!bytes) {
    logLine(rs, "Failed to open COUNTIES.BML");
    fatalStop(rs);
  }
  CountiesFileLoad load = decodeCountiesFile(*bytes);
  for (const std::string& warning : load.warnings) logLine(rs, warning);
  if (load.error != CountiesFileError::kNone) {
    logLine(rs, "Failed to open COUNTIES.BML");
    fatalStop(rs);
  }
  rs.kingdom = std::move(load.kingdom);
  rs.wizardSquare = drawWizardSquare(rs.rng);
}

}  // namespace bm2
