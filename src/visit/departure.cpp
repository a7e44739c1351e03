#include "visit/departure.h"

#include "camelot/rankings.h"
#include "text/dates.h"
#include "platform/file_journal.h"
#include "door/sysop_log.h"
#include "door/terminal.h"
#include "text/text_utils.h"
#include "state/counties_file.h"
#include "visit/page_refresh.h"
#include "visit/users_load.h"
#include "thugs/contracts.h"

namespace bm2 {
namespace {

// The realm, the roll and the contracts change together or not at all: the
// realm's day and the nobles' days must never come from two different saves.
bool saveKingdomAndPlayers(RunState& rs) {
  std::vector<FileChange> changes;
  changes.push_back(FileChange::replace("counties.bml", encodeCountiesFile(rs.kingdom)).keeping("counties.bak"));
  changes.push_back(FileChange::replace("users.bml", usersFileBytes(rs)).keeping("users.bak"));
  if (std::optional<std::vector<std::uint8_t>> contracts = standingContracts(rs))
    changes.push_back(FileChange::replace("thugs.bml", std::move(*contracts)).stagedAs("newthugs.bml"));
  if (changeFilesTogether(*rs.files, rs.dataPath(""), changes) == FileChangeOutcome::kUnchanged) {
    logLine(rs, "Could not save COUNTIES.BML and USERS.BML; the kingdom stands as it was");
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
    // A kingdom left as it was keeps its contracts too: the one that struck
    // this visit struck only in the deeds that were not saved.
    unsaved = !saveKingdomAndPlayers(rs);
    // The pages tell of what was saved, and only then.
    if (!unsaved) refreshThePages(rs);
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
