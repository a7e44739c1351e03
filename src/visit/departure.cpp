#include "visit/departure.h"

#include "camelot/rankings.h"
#include "door/sysop_log.h"
#include "door/terminal.h"
#include "door/text_utils.h"
#include "state/counties_file.h"
#include "state/users_load.h"
#include "thugs/contracts.h"

namespace bm2 {
namespace {

// Both new files are written and on the disk before either takes its old
// file's place: a failure before then leaves the kingdom exactly as it was,
// and a crash at any instant leaves each file whole, old or new.
bool saveKingdomAndPlayers(RunState& rs) {
  const std::vector<std::uint8_t> counties = encodeCountiesFile(rs.kingdom);
  const std::vector<std::uint8_t> users = usersFileBytes(rs);
  FileLayer& files = *rs.files;
  if (!stageFile(files, rs.dataPath("counties.new"), counties)) {
    logLine(rs, "Could not write COUNTIES.NEW; the kingdom was not saved");
    return false;
  }
  if (!stageFile(files, rs.dataPath("users.new"), users)) {
    files.remove(rs.dataPath("counties.new"));
    logLine(rs, "Could not write USERS.NEW; the kingdom was not saved");
    return false;
  }
  if (!commitStagedFile(files, rs.dataPath("counties.bml"), rs.dataPath("counties.new"), rs.dataPath("counties.bak"))) {
    files.remove(rs.dataPath("users.new"));
    logLine(rs, "Could not replace COUNTIES.BML; the kingdom was not saved");
    return false;
  }
  if (!commitStagedFile(files, rs.dataPath("users.bml"), rs.dataPath("users.new"), rs.dataPath("users.bak"))) {
    // The realm goes back with its players, so the two files keep agreeing.
    if (!files.rename(rs.dataPath("counties.bak"), rs.dataPath("counties.bml")))
      logLine(rs, "Could not put COUNTIES.BAK back; the realm was saved without its players");
    logLine(rs, "Could not replace USERS.BML; the kingdom was not saved");
    return false;
  }
  return true;
}

}  // namespace

void depart(RunState& rs) {
  setColour(rs, 14);
  write(rs, "Now returning you to the BBS...\n\n");
  setColour(rs, 15);
  // The sysop's bulletins tell of the kingdom as it leaves, saved or not.
  writeBulletins(rs);

  if (equalsIgnoringCase(rs.player.name, "Stranger")) rs.doNotSave = true;
  bool unsaved = false;
  if (!rs.doNotSave) {
    unsaved = !saveKingdomAndPlayers(rs);
    // A kingdom left as it was keeps its contracts too: the one that struck
    // this visit struck only in the deeds that were not saved.
    if (!unsaved) pruneThugContracts(rs);
  }
  clearScreen(rs);
  // Said after the clearing, so that it stays before the caller's eyes.
  if (unsaved) {
    setColour(rs, 12);
    write(rs, "Alas!  The royal scribes could not set this day's deeds in the great\n");
    write(rs, "rolls.  The kingdom stands as it was before thy visit.\n\n");
    setColour(rs, 15);
  }
}

}  // namespace bm2
